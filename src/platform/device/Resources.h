#pragma once
// The game's assets and what the device says about itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jb {

class Resources {
 public:
  // --assets DIR, else the assets installed beside the program, else the source tree's assets/;
  // an empty root goes back to finding it.
  static void SetAssetRoot(std::string root);
  static const std::string& assetRoot();
  // The full path of an asset given relative to the root, unchecked: only for names the code itself writes.
  static std::string Path(std::string_view relative);
  // The one guard for asset paths that come from content or a stored value: whether the path stays inside
  // the asset folder (not absolute, never climbing above the root with "..", and no link in it leading out).
  static bool IsInside(std::string_view relative);
  // The full path of an asset inside the root; none, with a warning, for a path that fails IsInside.
  // Every file the game opens by a path it did not write itself (art, sounds, texts, content) comes here.
  static std::optional<std::string> Locate(std::string_view relative);
  // Whether a regular file lies at a path inside the root (no warning for one outside: it is just absent).
  static bool Exists(std::string_view relative);
  // LoadText("I18n/en") reads assets/I18n/en.txt; absent or unreadable gives none. A path that is absolute or
  // climbs out of the asset folder gives none and a warning (for ReadFile too).
  static std::optional<std::string> LoadText(std::string_view pathWithoutExtension);
  // The whole file, extension included in the path; none, with a warning, past kMaxTextBytes.
  static std::optional<std::string> ReadFile(std::string_view relativePath);
  // The whole file at a full path (from Locate) when it holds at most maxBytes; none otherwise, with tooLarge
  // saying whether the size was why. The decoders read their files through this, each with its own cap.
  static std::optional<std::string> ReadCapped(const std::string& fullPath, uintmax_t maxBytes, bool& tooLarge);

  // The most bytes a content file or text table may hold; the game's own are a few kilobytes.
  static constexpr uintmax_t kMaxTextBytes = 1024 * 1024;
};

class DeviceInfo {
 public:
  // The system language as an English name ("English", "Spanish", ...), from the preferred locales;
  // no locale, "C" or "POSIX" gives "English". A test or a command line may set it.
  static std::string SystemLanguage();
  static void OverrideSystemLanguage(std::optional<std::string> language);
  // The language name for a locale code such as "es_ES.UTF-8" or "pt-BR".
  static std::string LanguageForLocale(std::string_view locale);
  static std::string DeviceName();
};

}  // namespace jb
