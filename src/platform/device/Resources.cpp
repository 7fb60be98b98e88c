#include "platform/device/Resources.h"

#include <SDL.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

std::string gRoot;  // empty until first asked for or set
std::optional<std::string> gLanguageOverride;

bool IsFolder(const fs::path& path) {
  // The error_code form does not throw, so a missing path or a failed look-up simply counts as no
  // folder.
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Where the assets are when no --assets is given: beside the program (a folder carried with it, or an install's
// <prefix>/games/../share/juicebar/assets), found from the program's real path so a link to it elsewhere finds
// them too; else, for a program run from its build folder, the source tree's (left out of packaged builds).
std::string FindAssetRoot() {
  std::vector<fs::path> candidates;
  if (char* base = SDL_GetBasePath()) {  // the folder of the executable's real path (/proc/self/exe on Linux)
    const fs::path exeDir(base);
    SDL_free(base);
    candidates.push_back(exeDir / "assets");
    candidates.push_back(exeDir / ".." / "share" / "juicebar" / "assets");
  }
  const std::string sourceTree = JUICEBAR_SOURCE_ASSETS;
  if (!sourceTree.empty()) candidates.emplace_back(sourceTree);
  for (const fs::path& candidate : candidates) {
    if (IsFolder(candidate)) return candidate.lexically_normal().string();
  }
  std::string looked;
  for (const fs::path& candidate : candidates) looked += (looked.empty() ? "" : ", ") + candidate.lexically_normal().string();
  Log::Warning("no asset folder found (looked in ", looked.empty() ? std::string("no folder") : looked,
               "); give one with --assets DIR");
  // Reads then fail naming the installed place, rather than reading from the file system's root.
  return candidates.size() > 1 ? candidates[1].lexically_normal().string() : std::string("assets");
}

bool StaysInside(std::string_view relative) {
  const fs::path rel{std::string(relative)};
  // Joining a rooted path to the asset root with "/" would replace the root, so it is refused
  // before the parts are counted.
  if (rel.has_root_path()) return false;
  // Depth below the root after each part: "a/../b" runs 1, 0, 1 and passes, while "a/../../b" runs
  // 1, 0, -1 and is refused at once, whatever follows. "." and the empty part after a trailing
  // slash leave it unchanged.
  int depth = 0;
  for (const fs::path& part : rel) {
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return true;
}

// Whether `path`, made absolute with every link followed, still lies inside `root` (already resolved). A path
// that does not exist resolves as far as it does, so a missing file inside the folder is merely missing.
bool RealPathInside(const fs::path& path, const fs::path& root) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto r = root.begin();
  auto p = real.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == real.end() || *p != *r) return false;
  return true;
}

fs::path RealRoot() {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::path(Resources::assetRoot()), ec);
  return ec ? fs::path(Resources::assetRoot()).lexically_normal() : root;
}

// The path of an asset below the root, or none (with a warning) for an absolute path, one that climbs out, or
// one whose links lead out of the folder (a link inside it to a file elsewhere).
std::optional<fs::path> InsideRoot(std::string_view relative) {
  if (!StaysInside(relative)) {
    Log::Warning("refusing to read the asset '", relative, "': it must be a path inside the asset folder ",
                 Resources::assetRoot());
    return std::nullopt;
  }
  const fs::path path = fs::path(Resources::assetRoot()) / fs::path(std::string(relative));
  if (!RealPathInside(path, RealRoot())) {
    Log::Warning("refusing to read the asset '", relative, "': a link in its path leads out of the asset folder ",
                 Resources::assetRoot());
    return std::nullopt;
  }
  return path;
}

std::optional<std::string> ReadWhole(const fs::path& path, uintmax_t maxBytes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  if (IsFolder(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Read at most one byte past the cap: a file that grows while read is still refused, never read whole.
  std::string bytes;
  char chunk[64 * 1024];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
    if (bytes.size() > maxBytes) {
      if (tooLarge) *tooLarge = true;
      return std::nullopt;
    }
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

// One row of the language table. Codes are compared exactly with a lower-cased input, so they must
// be stored in lower case. Several codes may share a name, as "he" and "iw" both give Hebrew.
struct LanguageCode {
  const char* code;
  const char* name;
};

// ISO 639-1 codes (and the old ones some systems still report) to the language's English name.
constexpr std::array kLanguages{
    LanguageCode{"af", "Afrikaans"},  LanguageCode{"ar", "Arabic"},     LanguageCode{"be", "Belarusian"},
    LanguageCode{"bg", "Bulgarian"},  LanguageCode{"bn", "Bengali"},    LanguageCode{"ca", "Catalan"},
    LanguageCode{"cs", "Czech"},      LanguageCode{"da", "Danish"},     LanguageCode{"de", "German"},
    LanguageCode{"el", "Greek"},      LanguageCode{"en", "English"},    LanguageCode{"es", "Spanish"},
    LanguageCode{"et", "Estonian"},   LanguageCode{"eu", "Basque"},     LanguageCode{"fa", "Persian"},
    LanguageCode{"fi", "Finnish"},    LanguageCode{"fo", "Faroese"},    LanguageCode{"fr", "French"},
    LanguageCode{"ga", "Irish"},      LanguageCode{"gl", "Galician"},   LanguageCode{"he", "Hebrew"},
    LanguageCode{"hi", "Hindi"},      LanguageCode{"hr", "Croatian"},   LanguageCode{"hu", "Hungarian"},
    LanguageCode{"id", "Indonesian"}, LanguageCode{"in", "Indonesian"}, LanguageCode{"is", "Icelandic"},
    LanguageCode{"it", "Italian"},    LanguageCode{"iw", "Hebrew"},     LanguageCode{"ja", "Japanese"},
    LanguageCode{"ko", "Korean"},     LanguageCode{"lt", "Lithuanian"}, LanguageCode{"lv", "Latvian"},
    LanguageCode{"ms", "Malay"},      LanguageCode{"nb", "Norwegian"},  LanguageCode{"nl", "Dutch"},
    LanguageCode{"nn", "Norwegian"},  LanguageCode{"no", "Norwegian"},  LanguageCode{"pl", "Polish"},
    LanguageCode{"pt", "Portuguese"}, LanguageCode{"ro", "Romanian"},   LanguageCode{"ru", "Russian"},
    LanguageCode{"sh", "Serbo-Croatian"},
    LanguageCode{"sk", "Slovak"},     LanguageCode{"sl", "Slovenian"},  LanguageCode{"sr", "Serbian"},
    LanguageCode{"sv", "Swedish"},    LanguageCode{"sw", "Swahili"},    LanguageCode{"ta", "Tamil"},
    LanguageCode{"th", "Thai"},       LanguageCode{"tl", "Filipino"},   LanguageCode{"tr", "Turkish"},
    LanguageCode{"uk", "Ukrainian"},  LanguageCode{"ur", "Urdu"},       LanguageCode{"vi", "Vietnamese"},
    LanguageCode{"zh", "Chinese"},
};

}  // namespace

void Resources::SetAssetRoot(std::string root) { gRoot = std::move(root); }

const std::string& Resources::assetRoot() {
  // The result refers to gRoot itself, so a later SetAssetRoot changes what an earlier caller
  // still holds.
  if (gRoot.empty()) gRoot = FindAssetRoot();
  return gRoot;
}

std::string Resources::Path(std::string_view relative) { return assetRoot() + "/" + std::string(relative); }

std::optional<std::string> Resources::Locate(std::string_view relative) {
  const std::optional<fs::path> path = InsideRoot(relative);
  if (!path) return std::nullopt;
  return path->string();
}

bool Resources::IsInside(std::string_view relative) {
  return StaysInside(relative) &&
         RealPathInside(fs::path(assetRoot()) / fs::path(std::string(relative)), RealRoot());
}

bool Resources::Exists(std::string_view relative) {
  if (!IsInside(relative)) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(assetRoot()) / fs::path(std::string(relative)), ec);
}

std::optional<std::string> Resources::LoadText(std::string_view pathWithoutExtension) {
  return ReadFile(std::string(pathWithoutExtension) + ".txt");
}

std::optional<std::string> Resources::ReadFile(std::string_view relativePath) {
  const std::optional<fs::path> path = InsideRoot(relativePath);
  if (!path) return std::nullopt;
  bool tooLarge = false;
  std::optional<std::string> text = ReadWhole(*path, kMaxTextBytes, &tooLarge);
  if (tooLarge)
    Log::Warning("refusing to read the asset '", relativePath, "': it holds more than the ", kMaxTextBytes,
                 " bytes a text or content file may have");
  return text;
}

std::optional<std::string> Resources::ReadCapped(const std::string& fullPath, uintmax_t maxBytes, bool& tooLarge) {
  return ReadWhole(fs::path(fullPath), maxBytes, &tooLarge);
}

std::string DeviceInfo::SystemLanguage() {
  if (gLanguageOverride) return *gLanguageOverride;
  std::string language = "English";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL lists locales by preference and only the first is used; a null language marks the end of
    // the list, so an empty one leaves "English". The name is copied into `language` before the
    // list is freed.
    if (locales[0].language) language = LanguageForLocale(locales[0].language);
    SDL_free(locales);
  }
  return language;
}

void DeviceInfo::OverrideSystemLanguage(std::optional<std::string> language) {
  gLanguageOverride = std::move(language);
}

std::string DeviceInfo::LanguageForLocale(std::string_view locale) {
  // "es", "es_ES", "es-ES", "es_ES.UTF-8", "sr@latin": the language is what comes before the first separator.
  const size_t end = locale.find_first_of("_-.@");
  // With no separator, `end` is npos and the whole text is the code. "pt-BR" becomes "pt" and
  // gives Portuguese.
  std::string code(locale.substr(0, end));
  // tolower is undefined for negative values, which a plain char may hold; hence the cast.
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const LanguageCode& entry : kLanguages) {
    if (code == entry.code) return entry.name;
  }
  return "English";  // also "C" and "POSIX"
}

std::string DeviceInfo::DeviceName() {
  char name[256] = {};
  // One byte is held back, so the zeroed buffer still ends in a zero if a long name is cut short.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
  return name;
}

}  // namespace jb
