// Fuzzes the text-table parser with any bytes as a table's text: it must not crash, and every key it keeps is
// found again by GetText, trimmed and lower-cased, with a trimmed text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "i18n/I18n.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool Trimmed(std::string_view s) { return s.empty() || (!IsSpace(s.front()) && !IsSpace(s.back())); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  jb::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using jb::fuzz::Expect;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  jb::I18n::Table table = jb::I18n::Parse(text, "fuzz");
  for (const auto& [key, value] : table) {
    Expect(Trimmed(key), "a key is trimmed");
    Expect(Trimmed(value), "a text is trimmed");
    for (char c : key) Expect(!(c >= 'A' && c <= 'Z'), "a key is lower-cased");
  }
  jb::I18n::SetFields(std::move(table));
  for (const auto& [key, value] : jb::I18n::Fields()) Expect(jb::I18n::GetText(key) == value, "a key finds its text");
  return 0;
}
