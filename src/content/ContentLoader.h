#pragma once
// ContentLoader: reads and checks every content file under assets/content/ into one GameContent.
// The first structural fault (not JSON, a missing or mistyped field, an unknown fruit kind, a value out of
// range or above its bound, a zero that something divides by, a key given twice) makes Load return no content
// and a message naming the file, the entry and the field. A missing art or sound file, or one whose path leaves
// the asset folder, only warns; the record keeps a fallback.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/ContentRecords.h"

namespace jb {

// The outcome of a load: the content, or the message of the first fault.
struct ContentResult {
  std::unique_ptr<GameContent> content;  // held by pointer so recipes keep their addresses
  std::string error;

  explicit operator bool() const { return content != nullptr; }
};

class ContentLoader {
 public:
  // Reads a file given relative to the asset root; none when it is absent or unreadable.
  using ReadFile = std::function<std::optional<std::string>(std::string_view relativePath)>;
  // Whether an asset file exists, relative to the asset root.
  using FileExists = std::function<bool(std::string_view relativePath)>;

  // The content files, relative to the asset root.
  static constexpr std::string_view kFruitsFile = "content/fruits.json";
  static constexpr std::string_view kRecipesFile = "content/recipes.json";
  static constexpr std::string_view kShopFile = "content/shop.json";
  static constexpr std::string_view kSoundsFile = "content/sounds.json";
  static constexpr std::string_view kPhrasesFile = "content/phrases.json";
  static constexpr std::string_view kTuningFile = "content/tuning.json";

  // Reads through Resources from the asset root; messages name files below that folder, and a folder that
  // does not exist is said to be missing.
  ContentLoader();
  // Reads through the given functions; tests hand in files held in memory. Messages name files below
  // `shownRoot`.
  ContentLoader(ReadFile read, FileExists exists, std::string shownRoot = "assets");

  // Loads every file; nothing half-loaded is ever returned.
  ContentResult Load() const;

 private:
  ReadFile read_;
  FileExists exists_;
  std::string shownRoot_;
  bool fromResources_ = false;
};

}  // namespace jb
