// Fuzzes the content loader. The first byte of an input picks the content file that the rest replaces
// ('0' fruits, '1' recipes, '2' shop, '3' sounds, '4' phrases, '5' tuning); the other five are the shipped
// files, so an input reaches every check of its file. Whatever the text, Load must not crash, a refusal
// names the file and says why, and loaded content holds only finite numbers, every recipe with a price and targets.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "content/ContentLoader.h"

namespace {

namespace fs = std::filesystem;

// Startup reads the shipped files once, and each run then builds a loader over two callbacks, one
// giving a file's text by path and one telling whether an asset exists, both answered from memory.
// A refused load has its message checked, an accepted one goes through CheckContent, and a failed
// Expect aborts the process. The first input byte indexes this table, so reordering it changes
// which file a saved input replaces.
constexpr std::string_view kFiles[] = {
    jb::ContentLoader::kFruitsFile, jb::ContentLoader::kRecipesFile, jb::ContentLoader::kShopFile,
    jb::ContentLoader::kSoundsFile, jb::ContentLoader::kPhrasesFile, jb::ContentLoader::kTuningFile,
};

// The shipped content and the list of asset files, read once.
struct Shipped {
  // Keyed by the paths in kFiles; std::less<> lets the callbacks look up a string_view without
  // building a string.
  std::map<std::string, std::string, std::less<>> files;
  std::set<std::string, std::less<>> assets;
};

// Built on the first call and shared by all later runs, so callers must only read it.
const Shipped& shipped() {
  static const Shipped s = [] {
    Shipped out;
    const fs::path root = JUICEBAR_FUZZ_ASSETS;
    for (std::string_view file : kFiles) {
      std::ifstream in(root / file, std::ios::binary);
      jb::fuzz::Expect(static_cast<bool>(in), "the shipped content files can be read");
      std::ostringstream text;
      text << in.rdbuf();
      out.files.emplace(std::string(file), text.str());
    }
    // Stored relative to the root with forward slashes on every platform, since the lookup
    // compares plain text.
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file()) out.assets.insert(entry.path().lexically_relative(root).generic_string());
    return out;
  }();
  return s;
}

bool Finite(jb::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void CheckRecipe(const jb::Recipe& r) {
  using jb::fuzz::Expect;
  // Both halves matter: infinity passes the comparison with 0 and is stopped only by isfinite.
  Expect(std::isfinite(r.price) && r.price > 0, "a recipe has a finite price above 0");
  Expect(!r.fruitAmmounts.empty(), "a recipe asks for some fruit");
  for (const jb::FruitAmmount& a : r.fruitAmmounts)
    Expect(std::isfinite(a.ammount) && a.ammount > 0, "a recipe's target is finite and above 0");
}

void CheckContent(const jb::GameContent& c) {
  using jb::fuzz::Expect;
  Expect(!c.fruits.empty() && !c.hazards.empty(), "content has fruit and hazards");
  for (const jb::FruitDefinition& f : c.fruits) {
    Expect(std::isfinite(f.mass) && std::isfinite(f.maxValue), "a fruit's numbers are finite");
    for (jb::Vector2 p : f.outline) Expect(Finite(p), "a fruit's outline is finite");
  }
  for (const jb::HazardDefinition& h : c.hazards) Expect(std::isfinite(h.mass), "a hazard's mass is finite");
  // These two recipes are held apart from the bands, so the loop below would not reach them.
  CheckRecipe(c.day1recipe);
  CheckRecipe(c.day2recipe);
  Expect(c.recipes.size() == 5, "there are five bands");
  for (const jb::RecipeDificulty& band : c.recipes) {
    Expect(!band.recipes.empty(), "every band has a recipe");
    for (const jb::Recipe& r : band.recipes) CheckRecipe(r);
  }
  Expect(!c.offers.empty(), "the shop has offers");
  for (const jb::ShopOffer& o : c.offers) Expect(std::isfinite(o.price) && o.price > 0, "an offer has a price");
  for (const jb::SoundDefinition& s : c.sounds)
    for (const jb::SoundClipDefinition& clip : s.clips)
      Expect(std::isfinite(clip.tone.duration) && std::isfinite(clip.tempo), "a sound's lengths are finite");
  const jb::Tuning& t = c.tuning;
  Expect(Finite(t.spawner.force) && Finite(t.onSlice.forceMin) && Finite(t.onSlice.forceMax) &&
             std::isfinite(t.spawner.timerRequired) && std::isfinite(t.wave.waveLenght) &&
             std::isfinite(t.satisfactionMeter.maximum),
         "the tuning's numbers are finite");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  jb::fuzz::QuietLog();
  // Called for its effect: an unreadable shipped file stops the run here, before any input is
  // tried.
  shipped();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is nothing to pick a file by, and size - 1 below would wrap around.
  if (size == 0) return 0;
  const Shipped& s = shipped();
  // The cast keeps the index from going negative: '7' gives 7 % 6 = 1, while '/' gives -1, which
  // becomes 255, and 255 % 6 = 3.
  const std::string_view replaced = kFiles[static_cast<unsigned char>(data[0] - '0') % std::size(kFiles)];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The callbacks capture by reference, so text, replaced and s must outlive the loader.
  jb::ContentLoader loader(
      [&](std::string_view path) -> std::optional<std::string> {
        if (path == replaced) return text;
        auto it = s.files.find(path);
        if (it == s.files.end()) return std::nullopt;
        return it->second;
      },
      [&](std::string_view path) { return s.assets.contains(path); });
  const jb::ContentResult result = loader.Load();
  if (!result) {
    // The prefix is 15 characters long, so a length above 20 leaves at least 6 more.
    jb::fuzz::Expect(result.error.starts_with("assets/content/") && result.error.size() > 20,
                     "refused content names the file and says why");
    return 0;
  }
  CheckContent(*result.content);
  return 0;
}
