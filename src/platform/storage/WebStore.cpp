// The web build's store (WebStore.h): the text of the copy kept in localStorage, and the store that writes it
// at every change. localStorage itself is reached in LocalStorageCopy.cpp.

#include "platform/storage/WebStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/core/Log.h"

namespace jb {
namespace {

using Entry = KeyValueStore::Entry;
using Value = KeyValueStore::Value;

constexpr std::string_view kHeader = "juicebar store copy 1";

// Keys and texts as one word: '%', blanks and control characters as %XX, every other byte as it is.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '%' || byte <= ' ' || byte == 0x7f) {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", byte);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    if (i + 2 >= word.size()) return std::nullopt;
    const int high = HexDigit(word[i + 1]), low = HexDigit(word[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string ValueText(const Value& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return "i " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    // Nine significant digits bring every float back exactly.
    char text[48];
    std::snprintf(text, sizeof text, "f %.9g", static_cast<double>(*f));
    return text;
  }
  return "s " + Escape(std::get<std::string>(value));
}

std::optional<Value> ParseValue(char type, const std::string& word) {
  errno = 0;
  char* end = nullptr;
  switch (type) {
    case 'i': {
      const long long v = std::strtoll(word.c_str(), &end, 10);
      if (word.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
      return Value(static_cast<int32_t>(v));
    }
    case 'f': {
      const float v = std::strtof(word.c_str(), &end);
      if (word.empty() || *end != '\0') return std::nullopt;
      return Value(v);
    }
    case 's':
      if (auto text = Unescape(word)) return Value(std::move(*text));
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The store with its copy. Reads go to the store; every change goes to the store, then the whole copy is
// written again (once, at the end, for a batch).
class WebStore final : public KeyValueStore {
 public:
  WebStore(std::unique_ptr<KeyValueStore> store, std::unique_ptr<StoreCopy> copy)
      : store_(std::move(store)), copy_(std::move(copy)) {
    for (Entry& entry : store_->Entries()) entries_[entry.key] = std::move(entry.value);
    TakeNewerCopy();
  }

  int32_t GetInt(std::string_view key, int32_t d) const override { return store_->GetInt(key, d); }
  float GetFloat(std::string_view key, float d) const override { return store_->GetFloat(key, d); }
  std::string GetString(std::string_view key, std::string_view d) const override { return store_->GetString(key, d); }
  bool HasKey(std::string_view key) const override { return store_->HasKey(key); }

  void SetInt(std::string_view key, int32_t v) override {
    store_->SetInt(key, v);
    Changed(key, v);
  }
  void SetFloat(std::string_view key, float v) override {
    store_->SetFloat(key, v);
    Changed(key, v);
  }
  void SetString(std::string_view key, std::string_view v) override {
    store_->SetString(key, v);
    Changed(key, std::string(v));
  }
  void DeleteKey(std::string_view key) override {
    store_->DeleteKey(key);
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    WriteCopy();
  }
  void DeleteAll() override {
    store_->DeleteAll();
    entries_.clear();
    WriteCopy();
  }
  void Save() override {
    store_->Save();
    WriteCopy();
  }
  int64_t fileWrites() const override { return store_->fileWrites(); }
  void BeginBatch() override {
    store_->BeginBatch();
    inBatch_ = true;
  }
  void EndBatch() override {
    store_->EndBatch();
    inBatch_ = false;
    WriteCopy();
  }
  std::vector<Entry> Entries() const override { return store_->Entries(); }

 private:
  void Changed(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end())
      entries_.emplace(std::string(key), std::move(value));
    else
      it->second = std::move(value);
    WriteCopy();
  }

  std::vector<Entry> Listed() const {
    std::vector<Entry> list;
    list.reserve(entries_.size());
    for (const auto& [key, value] : entries_) list.push_back({key, value});
    return list;
  }

  void WriteCopy() {
    if (inBatch_) return;
    std::string problem;
    if (copy_->Write(StoreCopyText(Listed()), problem)) {
      copyWarned_ = false;
      return;
    }
    // An older copy left in place would be taken for a newer one at the next start.
    copy_->Remove();
    if (copyWarned_) return;
    copyWarned_ = true;
    Log::Warning("could not write the progress to the browser's local storage (", problem,
                 "); it is still saved to IndexedDB, but a reload right after a change may lose that change");
  }

  void TakeNewerCopy() {
    std::string problem;
    const std::optional<std::string> text = copy_->Read(problem);
    if (!text) {
      if (!problem.empty())
        Log::Warning("could not read the progress copy in the browser's local storage (", problem,
                     "); starting from the copy in IndexedDB");
      WriteCopy();
      return;
    }
    std::optional<std::vector<Entry>> copied = ParseStoreCopy(*text, problem);
    if (!copied) {
      Log::Warning("the progress copy in the browser's local storage is damaged (", problem,
                   "); starting from the copy in IndexedDB and writing a new one");
      WriteCopy();
      return;
    }
    if (*copied == Listed()) return;
    // One batch: a failure part way keeps the store as it was.
    store_->BeginBatch();
    store_->DeleteAll();
    for (const Entry& entry : *copied) {
      if (const auto* i = std::get_if<int32_t>(&entry.value))
        store_->SetInt(entry.key, *i);
      else if (const auto* f = std::get_if<float>(&entry.value))
        store_->SetFloat(entry.key, *f);
      else
        store_->SetString(entry.key, std::get<std::string>(entry.value));
    }
    store_->EndBatch();
    store_->Save();
    entries_.clear();
    for (const Entry& entry : *copied) entries_[entry.key] = entry.value;
    Log::Info("took the progress from the browser's local storage, newer than the copy in IndexedDB (",
              copied->size(), " keys)");
  }

  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<StoreCopy> copy_;
  std::map<std::string, Value, std::less<>> entries_;
  bool inBatch_ = false;
  bool copyWarned_ = false;
};

}  // namespace

std::string StoreCopyText(const std::vector<Entry>& entries) {
  std::string text(kHeader);
  text += '\n';
  for (const Entry& entry : entries) {
    const std::string value = ValueText(entry.value);
    text += value.substr(0, 1);
    text += ' ';
    text += Escape(entry.key);
    text += value.substr(1);
    text += '\n';
  }
  text += "end " + std::to_string(entries.size()) + '\n';
  return text;
}

std::optional<std::vector<Entry>> ParseStoreCopy(std::string_view text, std::string& problem) {
  std::vector<Entry> entries;
  size_t lineNumber = 0;
  bool ended = false;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    if (newline == std::string_view::npos) {
      problem = "line " + std::to_string(lineNumber + 1) + " is cut off";
      return std::nullopt;
    }
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    ++lineNumber;
    const auto fail = [&](const std::string& what) {
      problem = "line " + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    if (ended) return fail("text after the end line");
    if (lineNumber == 1) {
      if (line != kHeader) return fail("not a copy of this game's store");
      continue;
    }
    if (line.rfind("end ", 0) == 0) {
      if (line.substr(4) != std::to_string(entries.size()))
        return fail("the end line counts " + std::string(line.substr(4)) + " keys, but there are " +
                    std::to_string(entries.size()));
      ended = true;
      continue;
    }
    const size_t keyEnd = line.size() >= 2 ? line.find(' ', 2) : std::string_view::npos;
    if (line.size() < 2 || line[1] != ' ' || keyEnd == std::string_view::npos) return fail("no type, key and value");
    const std::optional<std::string> key = Unescape(line.substr(2, keyEnd - 2));
    if (!key) return fail("a broken escape in the key");
    const std::string word(line.substr(keyEnd + 1));
    std::optional<Value> value = ParseValue(line[0], word);
    if (!value) return fail("the value of \"" + *key + "\" does not read as its type '" + line[0] + "'");
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == *key; }))
      return fail("the key \"" + *key + "\" comes twice");
    entries.push_back({*key, std::move(*value)});
  }
  if (!ended) {
    problem = lineNumber == 0 ? "it is empty" : "it has no end line (cut off after line " +
                                                    std::to_string(lineNumber) + ")";
    return std::nullopt;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

std::unique_ptr<KeyValueStore> OpenWebStore(std::unique_ptr<KeyValueStore> store, std::unique_ptr<StoreCopy> copy) {
  return std::make_unique<WebStore>(std::move(store), std::move(copy));
}

}  // namespace jb
