#include "i18n/I18n.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {

namespace {

constexpr std::string_view kLanguageKey = "I18n_Lang";

struct State {
  I18n::Table table;
  bool loaded = false;
  std::string refusedStoredValue;  // warned about once; the labels ask for the language again and again
  bool refusedOnce = false;
};

State& state() {
  static State s;
  return s;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Lower case by the invariant rules for ASCII letters; keys are written in ASCII.
std::string NormaliseKey(std::string_view key) {
  std::string out(Trim(key));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string ReplaceLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct DeviceLanguage {
  std::string_view language;
  std::string_view code;
};

constexpr DeviceLanguage kDeviceLanguages[] = {
    {"Afrikaans", "AF"}, {"Arabic", "AR"},     {"Basque", "EU"},    {"Belarusian", "BY"},
    {"Bulgarian", "BG"}, {"Catalan", "CA"},    {"Chinese", "ZH"},   {"Czech", "CS"},
    {"Danish", "DA"},    {"Dutch", "NL"},      {"English", "EN"},   {"Estonian", "ET"},
    {"Faroese", "FO"},   {"Finnish", "FI"},    {"French", "FR"},    {"German", "DE"},
    {"Greek", "EL"},     {"Hebrew", "IW"},     {"Hungarian", "HU"}, {"Icelandic", "IS"},
    {"Indonesian", "IN"}, {"Italian", "IT"},   {"Japanese", "JA"},  {"Korean", "KO"},
    {"Latvian", "LV"},   {"Lithuanian", "LT"}, {"Norwegian", "NO"}, {"Polish", "PL"},
    {"Portuguese", "PT"}, {"Romanian", "RO"},  {"Russian", "RU"},   {"Serbo-Croatian", "SH"},
    {"Slovak", "SK"},    {"Slovenian", "SL"},  {"Spanish", "ES"},   {"Swedish", "SV"},
    {"Thai", "TH"},      {"Turkish", "TR"},    {"Ukrainian", "UK"}, {"Vietnamese", "VI"},
    {"ChineseSimplified", "ZH"}, {"ChineseTraditional", "ZH"},
    {"Chinese, simplified", "ZH"}, {"Chinese, traditional", "ZH"},
};

}  // namespace

I18n::Table I18n::Parse(std::string_view text, std::string_view source) {
  Table table;
  size_t start = 0;
  while (start <= text.size()) {
    // A line ends at LF (a CR just before it belongs to the line end); a lone CR ends nothing.
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;

    if (line.empty() || line.front() == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = NormaliseKey(line.substr(0, eq));
    std::string value(Trim(ReplaceLineBreaks(line.substr(eq + 1))));
    if (table.contains(key)) {
      Log::Warning(source, ": the key \"", key, "\" is given twice; the first text is kept");
      continue;
    }
    table.emplace(std::move(key), std::move(value));
  }
  return table;
}

bool I18n::IsUsableCode(std::string_view code) {
  if (code.empty()) return false;
  for (char c : code) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void I18n::EnsureLoaded() {
  if (!state().loaded) LoadLanguage(GetLanguage());
}

const I18n::Table& I18n::Fields() {
  EnsureLoaded();
  return state().table;
}

void I18n::SetFields(Table table) {
  state().table = std::move(table);
  state().loaded = true;
}

std::string I18n::GetText(std::string_view key) {
  EnsureLoaded();
  std::string normalised = NormaliseKey(key);
  auto it = state().table.find(normalised);
  return it != state().table.end() ? it->second : normalised;
}

std::string I18n::GetLanguage() {
  if (Prefs::HasKey(kLanguageKey)) {
    std::string stored = Prefs::GetString(kLanguageKey);
    if (IsUsableCode(stored)) return stored;
    State& s = state();
    if (!s.refusedOnce || s.refusedStoredValue != stored) {
      Log::Warning("I18n: the stored language \"", stored, "\" is not a language code; English is used");
      s.refusedStoredValue = stored;
      s.refusedOnce = true;
    }
    return "en";
  }
  std::string code = Get2LetterISOCodeFromSystemLanguage();
  for (char& c : code) c = static_cast<char>(c - 'A' + 'a');
  return code;
}

void I18n::SetLanguage(std::string_view code) {
  if (!IsUsableCode(code)) {
    // It would name a file outside the tables; it is neither stored nor loaded.
    Log::Warning("I18n: \"", code, "\" is not a language code; English is used");
    LoadLanguage("en");
    return;
  }
  Prefs::SetString(kLanguageKey, code);
  LoadLanguage(code);
}

void I18n::LoadLanguage(std::string_view lang) {
  State& s = state();
  s.table.clear();
  s.loaded = true;
  std::optional<std::string> text;
  std::string source;
  if (IsUsableCode(lang)) {
    source = "I18n/" + std::string(lang);
    text = Resources::LoadText(source);
  } else {
    Log::Warning("I18n: \"", lang, "\" is not a language code; English is used");
  }
  if (!text) {
    source = "I18n/en";
    text = Resources::LoadText(source);
  }
  if (!text) {
    // Name the files that were looked for, where they were looked for.
    const std::string asked = IsUsableCode(lang) ? Resources::Path("I18n/" + std::string(lang) + ".txt") : std::string();
    const std::string english = Resources::Path("I18n/en.txt");
    Log::Error("File not found for I18n: ", asked.empty() || asked == english ? english : asked + " (nor " + english + ")",
               "; texts show their keys");
    return;
  }
  s.table = Parse(*text, source);
}

std::string I18n::Get2LetterISOCodeFromSystemLanguage() {
  const std::string language = DeviceInfo::SystemLanguage();
  for (const auto& entry : kDeviceLanguages)
    if (entry.language == language) return std::string(entry.code);
  return "EN";
}

void I18n::Reset() {
  state() = State{};
}

}  // namespace jb
