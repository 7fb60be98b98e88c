#pragma once
// I18n: the game's texts in the current language, by key. Process-wide: the table survives scene reloads.
// On first use it loads the table of the stored choice ("I18n_Lang") or of the device's language, from
// the resource "I18n/<code>" (assets/I18n/<code>.txt), falling back to English.
//
// Table format: one "key=text" per line (CR LF or LF); lines without "=" and lines starting with "#" are
// skipped; keys are trimmed and lower-cased, texts trimmed after every "\n" became a line break.

#include <map>
#include <string>
#include <string_view>

namespace jb {

class I18n {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  // The current table (loaded on first use).
  static const Table& Fields();
  static void SetFields(Table table);

  // The text for the key; a key missing from the table is answered with itself, trimmed and lower-cased.
  static std::string GetText(std::string_view key);
  // The stored choice if there is a usable one, else the device language's code in lower case.
  static std::string GetLanguage();
  // Stores the code under "I18n_Lang" as given and loads its table.
  static void SetLanguage(std::string_view code);
  // Replaces the table with that language's, or English when it has none.
  static void LoadLanguage(std::string_view lang);
  // The upper-case code of the device's language ("ES"); "EN" for a language without one.
  static std::string Get2LetterISOCodeFromSystemLanguage();

  // Parses a table's text. A key given twice keeps its first text and warns, naming `source`.
  static Table Parse(std::string_view text, std::string_view source = "I18n");
  // A code names a table file, so only letters, digits, "-" and "_" are accepted.
  static bool IsUsableCode(std::string_view code);
  // Forgets the table so that the next use chooses the language again; for tests.
  static void Reset();

 private:
  static void EnsureLoaded();
};

}  // namespace jb
