// The content loader: the shipped files load cleanly, and each kind of broken file is refused with one
// message naming the file, the entry and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "content/ContentReader.h"
#include "platform/core/Log.h"
#include "platform/device/Resources.h"

namespace jb {
namespace {

using nlohmann::json;

// ContentFiles holds just the files listed here. A content file that the loader reads but this
// list lacks would be reported as not found in the tests that load from memory.
const std::string_view kFiles[] = {ContentLoader::kFruitsFile, ContentLoader::kRecipesFile,
                                   ContentLoader::kShopFile,   ContentLoader::kSoundsFile,
                                   ContentLoader::kPhrasesFile, ContentLoader::kTuningFile};

// The shipped content files held in memory, so a test can break one of them.
class ContentFiles {
 public:
  // The files are read anew for every object, so a test may damage its copy freely: neither the
  // shipped files nor the next test see it.
  ContentFiles() {
    for (auto file : kFiles) {
      std::ifstream in(std::string(JUICEBAR_SOURCE_ASSETS) + "/" + std::string(file));
      std::stringstream text;
      text << in.rdbuf();
      files_[std::string(file)] = text.str();
    }
  }
  // Parses the file, lets the test change the value and writes it back. The text comes out
  // compact, without spaces after colons, which matters to a later Patch; a file name that is not
  // held throws.
  void Edit(std::string_view file, const std::function<void(json&)>& change) {
    json doc = json::parse(files_.at(std::string(file)));
    change(doc);
    files_[std::string(file)] = doc.dump();
  }
  // Takes any text, so it can hold what Edit cannot produce: broken JSON, or a list at the top.
  void Replace(std::string_view file, std::string text) { files_[std::string(file)] = std::move(text); }
  // Replaces the first `from` in the file's text: for faults no JSON value can hold.
  void Patch(std::string_view file, std::string_view from, std::string_view to) {
    std::string& text = files_.at(std::string(file));
    const size_t at = text.find(from);
    // If the text is not there, nothing is replaced and the test fails here instead of going on
    // with an intact file unnoticed. The assertion leaves only this function, so the calling test
    // still runs to its end.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  // The reader finds no entry afterwards and answers with nothing, which the loader takes as a
  // file that does not exist.
  void Remove(std::string_view file) { files_.erase(std::string(file)); }
  // Hides an art or sound file from the existence check. Paths that were not hidden count as
  // present, so no warning comes from files the test did not name.
  void Hide(std::string art) { missing_.insert(std::move(art)); }

  // The loader gets two functions: one returns a content file's text, the other tells whether an
  // art or sound file exists. Both look into this object, so it must outlive the loader.
  // ContentFiles().Loader().Load() in one expression is fine, since the temporary lives until the
  // expression ends.
  ContentLoader Loader() const {
    return ContentLoader(
        [this](std::string_view path) -> std::optional<std::string> {
          auto it = files_.find(std::string(path));
          if (it == files_.end()) return std::nullopt;
          return it->second;
        },
        [this](std::string_view path) { return !missing_.contains(std::string(path)); });
  }

 private:
  std::map<std::string, std::string> files_;
  // Paths that the existence check denies; the content files themselves are not looked up here.
  std::set<std::string> missing_;
};

TEST(ContentLoader, ShippedFilesLoadCleanly) {
  // Through Resources, as the program loads them.
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  LogCapture log;
  const ContentResult result = ContentLoader().Load();
  // A failed load has no content to look at, so the test stops here instead of following a null
  // pointer.
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.text();

  const GameContent& c = *result.content;
  // As many entries as kinds, and below an entry found for every kind: together they mean that
  // each kind is listed exactly once.
  ASSERT_EQ(c.fruits.size(), static_cast<size_t>(kFruitKindCount));
  for (int i = 0; i < kFruitKindCount; ++i) EXPECT_NE(c.Fruit(static_cast<FruitType>(i)), nullptr) << i;
  EXPECT_GE(c.hazards.size(), 2u);
  // These three lists run parallel to the fruit, one entry for each, so their sizes must agree.
  EXPECT_EQ(c.limits.size(), c.fruits.size());
  EXPECT_EQ(c.fruitsSprites.size(), c.fruits.size());
  EXPECT_EQ(c.fruitObjects.size(), c.fruits.size());
  EXPECT_EQ(c.recipes.size(), 5u);
  EXPECT_FALSE(c.day1recipe.name.empty());
  EXPECT_FALSE(c.day2recipe.name.empty());
  EXPECT_FALSE(c.offers.empty());
  EXPECT_NE(c.Sound(c.tuning.audioManager.music), nullptr);
  EXPECT_TRUE(c.Sound(c.tuning.audioManager.music)->clips.front().IsPattern());
  EXPECT_NE(c.tuning.mixerHaptics.AHAPFile.find("\"Pattern\""), std::string::npos);
  EXPECT_FALSE(c.tuning.mixerHaptics.rumbleWaveForm.highAmplitudes.empty());
}

// The loader does not refuse a recipe that misses these rules, so this test is what guards the
// shipped recipes against them.
TEST(ContentLoader, ShippedRecipesCanBeMadeFromWholeFruit) {
  // A target is a number of whole fruit give or take a half, and its window (target +- 1) fits on the meter.
  const ContentResult result = ContentFiles().Loader().Load();
  ASSERT_TRUE(result) << result.error;
  const GameContent& c = *result.content;
  // The two tutorial recipes stand outside the bands, so they are added by hand. The pointers lead
  // into the result and are good for as long as it lives.
  std::vector<const Recipe*> all = {&c.day1recipe, &c.day2recipe};
  for (const auto& band : c.recipes)
    for (const auto& r : band.recipes) all.push_back(&r);
  for (const Recipe* r : all) {
    for (const auto& part : r->fruitAmmounts) {
      const FruitDefinition* fruit = c.Fruit(part.fruit);
      ASSERT_NE(fruit, nullptr);
      // With a fruit of mass 0.8, half a fruit is 0.4: a target of 2 is 5 halves and passes, while
      // 2.1 gives 5.25 and fails, being 0.25 away from a whole number.
      const float pieces = part.ammount / (fruit->mass * 0.5f);  // in halves of a fruit
      EXPECT_NEAR(pieces, std::round(pieces), 0.01f) << r->name << " " << FruitTypeName(part.fruit);
      // On a meter that ends at 6 the highest target is 5, because the window reaches 1 further.
      // The loader is less strict: it accepts any target below the end of the meter.
      EXPECT_LE(part.ammount + 1.0f, fruit->maxValue) << r->name << " " << FruitTypeName(part.fruit);
    }
  }
}

TEST(ContentLoader, TheDayOneDrinkIsOneOfItsOwnThatReachesTheMixHint) {
  // The tutorial asks for the mix above a total of 3.5, so the first drink's window (target +- 1) must reach
  // well past it; and the name it is ordered by belongs to no band's drink.
  const ContentResult result = ContentFiles().Loader().Load();
  ASSERT_TRUE(result) << result.error;
  const Recipe& first = result.content->day1recipe;
  float total = 0;
  for (const auto& part : first.fruitAmmounts) total += part.ammount;
  // The targets must add up to more than 3: a total of 3 reaches just 4, which is not above 3.5 +
  // 0.5.
  EXPECT_GT(total + 1.0f, 3.5f + 0.5f) << "the mix hint shows well before the window's far end";
  // Only names are compared, so a drink in a band may have the same fruit as long as it is called
  // something else.
  for (const auto& band : result.content->recipes)
    for (const auto& r : band.recipes) EXPECT_NE(r.name, first.name);
}

TEST(ContentLoader, ShippedFruitAreSizedForThePlayArea) {
  const ContentResult result = ContentFiles().Loader().Load();
  ASSERT_TRUE(result) << result.error;
  for (const auto& f : result.content->fruits) {
    // The start values lie far outside the -1000 to 1000 that the loader allows for a point, so
    // the first point replaces all four of them.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto p : f.outline) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The larger of width and height counts. An outline from -0.5 to 0.6 across and from -0.4 to
    // 0.4 upwards measures 1.1, inside the range of 0.9 to 1.7. Hazards are not measured.
    const float across = std::max(maxX - minX, maxY - minY);
    EXPECT_GE(across, 0.9f) << FruitTypeName(f.kind);
    EXPECT_LE(across, 1.7f) << FruitTypeName(f.kind);
  }
}

// One way to break the shipped files and the message it must give. breakIt works on a fresh
// ContentFiles, so a case can assume that everything else is as shipped.
struct BrokenCase {
  const char* what;
  std::function<void(ContentFiles&)> breakIt;
  std::string expected;  // the whole message, or its start when it ends with "..."
};

TEST(ContentLoader, EachBrokenFileGivesOneMessageNamingFileEntryAndField) {
  const std::string fruits = "assets/content/fruits.json";
  const std::string recipes = "assets/content/recipes.json";
  const std::string tuning = "assets/content/tuning.json";
  const std::string sounds = "assets/content/sounds.json";
  const std::string shop = "assets/content/shop.json";
  const BrokenCase cases[] = {
      {"not JSON", [](ContentFiles& f) { f.Replace(ContentLoader::kFruitsFile, "{ \"fruits\": [ oops"); },
       fruits + ": not valid JSON (byte ..."},
      {"not an object at the top", [](ContentFiles& f) { f.Replace(ContentLoader::kShopFile, "[1, 2]"); },
       shop + ": must hold a JSON object at the top, not a list"},
      {"file absent", [](ContentFiles& f) { f.Remove(ContentLoader::kPhrasesFile); },
       "assets/content/phrases.json: file not found"},
      {"missing field",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][3].erase("mass"); }); },
       fruits + ": fruits[3] (\"Arandano\"): field \"mass\": is missing"},
      {"wrong type",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][5]["mass"] = "heavy"; }); },
       fruits + ": fruits[5] (\"Frutilla\"): field \"mass\": must be a number above 0 and at most 1000"},
      {"negative mass",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][5]["mass"] = -1; }); },
       fruits + ": fruits[5] (\"Frutilla\"): field \"mass\": must be a number above 0 and at most 1000"},
      {"a mass no float can hold",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][5]["mass"] = 1e300; }); },
       fruits + ": fruits[5] (\"Frutilla\"): field \"mass\": must be a number above 0 and at most 1000"},
      {"unknown kind",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][3]["kind"] = "Fresa"; }); },
       fruits + ": fruits[3] (\"Fresa\"): field \"kind\": \"Fresa\" is not a fruit kind ..."},
      {"hazard as a fruit kind",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][0]["kind"] = "Hazzard"; }); },
       fruits + ": fruits[0] (\"Hazzard\"): field \"kind\": \"Hazzard\" is not a fruit kind ..."},
      {"kind listed twice",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][1]["kind"] = "ManzanaRoja"; }); },
       fruits + ": fruits[1] (\"ManzanaRoja\"): field \"kind\": \"ManzanaRoja\" is listed twice"},
      {"zero maxValue",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][8]["maxValue"] = 0; }); },
       fruits + ": fruits[8] (\"Naranja\"): field \"maxValue\": must be a number above 0 and at most 1000"},
      {"zero meter scale",
       [](ContentFiles& f) { f.Edit(ContentLoader::kTuningFile, [](json& d) { d["satisfactionMeter"]["maximum"] = 0; }); },
       tuning + ": satisfactionMeter: field \"maximum\": must be a number above 0"},
      {"zero juiceAppearInSeconds",
       [](ContentFiles& f) { f.Edit(ContentLoader::kTuningFile, [](json& d) { d["mixer"]["juiceAppearInSeconds"] = 0; }); },
       tuning + ": mixer: field \"juiceAppearInSeconds\": must be a number above 0 and at most 3600"},
      {"bad colour",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][0]["color"] = "#12345g"; }); },
       fruits + ": fruits[0] (\"ManzanaRoja\"): field \"color\": must be a colour written \"#rrggbb\" or \"#rrggbbaa\""},
      {"outline not convex",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kFruitsFile,
                [](json& d) { d["hazards"][0]["outline"] = json::parse("[[0,0],[1,0],[0.2,0.2],[0,1]]"); });
       },
       fruits + ": hazards[0] (\"Piedra\"): field \"outline\": must be a convex outline"},
      {"outline of two points",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][2]["outline"] = json::parse("[[0,0],[1,0]]"); });
       },
       fruits + ": fruits[2] (\"Mango\"): field \"outline\": must be a list of 3 to 8 points [x, y] with each number from -1000 to 1000"},
      {"hazard name given twice",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["hazards"][1]["name"] = d["hazards"][0]["name"]; });
       },
       fruits + ": hazards[1] (\"Piedra\"): field \"name\": is used by another hazard"},
      {"no hazards",
       [](ContentFiles& f) { f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["hazards"] = json::array(); }); },
       fruits + ": field \"hazards\": must be a list of at least 1 entries"},
      {"unknown kind in a recipe",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kRecipesFile, [](json& d) { d["bands"][1]["recipes"][0]["fruits"][1]["fruit"] = "Fresa"; });
       },
       recipes + ": bands[1].recipes[0] (\"Strawberry Banana\"): field \"fruits[1].fruit\": \"Fresa\" is not a fruit kind ..."},
      {"recipe kind missing from the catalogue",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"].erase(8); });  // Naranja
       },
       recipes + ": day1recipe (\"Sunny Orange\"): field \"fruits[0].fruit\": \"Naranja\" has no entry in the fruit catalogue"},
      {"target beyond the meter",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kRecipesFile, [](json& d) { d["bands"][0]["recipes"][1]["fruits"][0]["ammount"] = 6; });
       },
       recipes + ": bands[0].recipes[1] (\"Apple Crush\"): field \"fruits[0].ammount\": must be below the maxValue 6 of "
                 "ManzanaRoja"},
      {"too little to mix",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kRecipesFile, [](json& d) { d["day2recipe"]["fruits"] = json::parse(R"([{"fruit": "Kiwi", "ammount": 1}])"); });
       },
       recipes + ": day2recipe (\"Strawberry Banana\"): field \"fruits\": the targets add up to 1; a drink needs 2 to 6.5"},
      {"a kind named twice in a recipe",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kRecipesFile, [](json& d) {
           d["bands"][1]["recipes"][0]["fruits"][1]["fruit"] = d["bands"][1]["recipes"][0]["fruits"][0]["fruit"];
         });
       },
       recipes + ": bands[1].recipes[0] (\"Strawberry Banana\"): field \"fruits[1].fruit\": is listed twice in the recipe"},
      {"six bands",
       [](ContentFiles& f) { f.Edit(ContentLoader::kRecipesFile, [](json& d) { d["bands"].push_back(d["bands"][4]); }); },
       recipes + ": field \"bands\": must hold exactly 5 difficulty bands"},
      {"four bands",
       [](ContentFiles& f) { f.Edit(ContentLoader::kRecipesFile, [](json& d) { d["bands"].erase(4); }); },
       recipes + ": field \"bands\": must be a list of at least 5 entries"},
      {"empty band",
       [](ContentFiles& f) { f.Edit(ContentLoader::kRecipesFile, [](json& d) { d["bands"][2]["recipes"] = json::array(); }); },
       recipes + ": bands[2]: field \"recipes\": must be a list of at least 1 entries"},
      {"gift bounds crossed",
       [](ContentFiles& f) { f.Edit(ContentLoader::kShopFile, [](json& d) { d["gift"]["maxFruits"] = 3; }); },
       shop + ": gift: field \"maxFruits\": must be a whole number of at least 10 and at most 1000000"},
      {"fractional offer",
       [](ContentFiles& f) { f.Edit(ContentLoader::kShopFile, [](json& d) { d["offers"][0]["ammount"] = 2.5; }); },
       shop + ": offers[0] (\"Basket\"): field \"ammount\": must be a whole number above 0 and at most 1000000"},
      {"no offer within the buy prompt's money",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kShopFile, [](json& d) {
           for (json& offer : d["offers"]) offer["price"] = 12.5;
         });
       },
       shop + ": field \"offers\": the cheapest offer costs 12.5, above the 10 from which the buy-fruit prompt opens"},
      {"bad note",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][0]["clips"][0]["tracks"][1]["notes"] = "C3 - H2"; });
       },
       sounds + ": sounds[0] (\"music\"): field \"clips[0].tracks[1].notes\": \"H2\" is not a note (such as C4, F#5, Bb3) or a rest \"-\""},
      {"bad wave",
       [](ContentFiles& f) { f.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][2]["clips"][0]["wave"] = "pulse"; }); },
       sounds + ": sounds[2] (\"clickNext\"): field \"clips[0].wave\": must be \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\""},
      {"sustain above 1",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][2]["clips"][0]["envelope"]["sustain"] = 2; });
       },
       sounds + ": sounds[2] (\"clickNext\"): field \"clips[0].envelope.sustain\": must be a number from 0 to 1"},
      {"unknown loop mode",
       [](ContentFiles& f) { f.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][0]["loop"] = "Forever"; }); },
       sounds + ": sounds[0] (\"music\"): field \"loop\": must be \"NoLoop\", \"Random\" or \"LoopSelected\""},
      {"sound without clips",
       [](ContentFiles& f) { f.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][3]["clips"] = json::array(); }); },
       sounds + ": sounds[3] (\"clickPrev\"): field \"clips\": must be a list of at least 1 objects"},
      {"tuning names an unknown sound",
       [](ContentFiles& f) { f.Edit(ContentLoader::kTuningFile, [](json& d) { d["spawner"]["throwSound"] = "whoosh"; }); },
       tuning + ": spawner: field \"throwSound\": \"whoosh\" is not a sound of assets/content/sounds.json"},
      {"torque bounds crossed",
       [](ContentFiles& f) { f.Edit(ContentLoader::kTuningFile, [](json& d) { d["spawner"]["maxTorque"] = -200; }); },
       tuning + ": spawner: field \"maxTorque\": must be a number of at least -100 and at most 100000"},
      {"slice force bounds crossed",
       [](ContentFiles& f) { f.Edit(ContentLoader::kTuningFile, [](json& d) { d["onSlice"]["forceMax"] = json::parse("[30, 20]"); }); },
       tuning + ": onSlice: field \"forceMax\": must be at least forceMin on both axes"},
      {"a pitch range reaching below 0",
       [](ContentFiles& f) { f.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][6]["pitchRange"] = 1; }); },
       sounds + ": sounds[6] (\"throw\"): field \"pitchRange\": must leave the lowest pitch above 0"},
      {"a haptic pattern without events",
       [](ContentFiles& f) { f.Edit(ContentLoader::kTuningFile, [](json& d) { d["mixerHaptics"]["ahap"].erase("Pattern"); }); },
       tuning + ": mixerHaptics: field \"ahap.Pattern\": is missing"},
      {"a vibration step louder than 255",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kTuningFile, [](json& d) { d["mixerHaptics"]["waveForm"]["amplitudes"][2] = 300; });
       },
       tuning + ": mixerHaptics: field \"waveForm.amplitudes[2]\": must be a whole number from 0 to 255"},
      {"a rumble with fewer strengths than steps",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kTuningFile, [](json& d) { d["mixerHaptics"]["rumbleWaveForm"]["highAmplitudes"].erase(0); });
       },
       tuning + ": mixerHaptics: field \"rumbleWaveForm.highAmplitudes\": must hold one entry per timing"},
      {"a number beyond any float in the text",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][5]["mass"] = 12345.5; });
         f.Patch(ContentLoader::kFruitsFile, "12345.5", "1e400");
       },
       fruits + ": not valid JSON (a number too large to hold, in fruits[5].mass)"},
      {"a key given twice",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][2]["mass"] = 12345.5; });
         f.Patch(ContentLoader::kFruitsFile, "\"mass\":12345.5", "\"mass\":1,\"mass\":2");
       },
       fruits + ": fruits[2]: the key \"mass\" is given twice"},
      {"a price no coin-by-coin payment could finish",
       [](ContentFiles& f) { f.Edit(ContentLoader::kRecipesFile, [](json& d) { d["day1recipe"]["price"] = 3e38; }); },
       recipes + ": day1recipe (\"Sunny Orange\"): field \"price\": must be a number above 0 and at most 1000"},
      {"an offer's price above the bound",
       [](ContentFiles& f) { f.Edit(ContentLoader::kShopFile, [](json& d) { d["offers"][1]["price"] = 5000; }); },
       shop + ": offers[1] (\"Crate\"): field \"price\": must be a number above 0 and at most 1000"},
      {"a force that would become infinity",
       [](ContentFiles& f) { f.Edit(ContentLoader::kTuningFile, [](json& d) { d["spawner"]["force"][1] = 1e39; }); },
       tuning + ": spawner: field \"force\": must be a point [x, y] with each number from -100000 to 100000"},
      {"a wait of years",
       [](ContentFiles& f) { f.Edit(ContentLoader::kTuningFile, [](json& d) { d["orderUI"]["timeBeforeLeave"] = 1e8; }); },
       tuning + ": orderUI: field \"timeBeforeLeave\": must be a number of at least 0 and at most 3600"},
      {"a tone lasting a day",
       [](ContentFiles& f) { f.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][6]["clips"][0]["duration"] = 86400; }); },
       sounds + ": sounds[6] (\"throw\"): field \"clips[0].duration\": must be a number above 0 and at most 60"},
      {"a music pattern lasting months",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][0]["clips"][0]["tempo"] = 1e-4; });
       },
       sounds + ": sounds[0] (\"music\"): field \"clips[0].tracks[0].notes\": lasts 1.92e+07 s (64 notes of 0.5 "
                "beats at 0.0001 beats a minute), above the 120 s a pattern may"},
      {"a pattern of more notes than its tempo plays in the bound",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kSoundsFile, [](json& d) {
           std::string notes;
           for (int i = 0; i < 500; ++i) notes += "C4 ";
           d["sounds"][0]["clips"][0]["tracks"][1]["notes"] = notes;
         });
       },
       sounds + ": sounds[0] (\"music\"): field \"clips[0].tracks[1].notes\": lasts 133.929 s (500 notes of 0.5 "
                "beats at 112 beats a minute), above the 120 s a pattern may"},
      {"a pattern of more tracks than are mixed",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kSoundsFile, [](json& d) {
           json& tracks = d["sounds"][0]["clips"][0]["tracks"];
           while (tracks.size() <= 16) tracks.push_back(tracks[0]);
         });
       },
       sounds + ": sounds[0] (\"music\"): field \"clips[0].tracks\": must be a list of at most 16 objects, not 17"},
      {"a shop of more offers than any list may hold",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kShopFile, [](json& d) {
           json& offers = d["offers"];
           while (offers.size() <= ContentReader::kMaxListEntries) offers.push_back(offers[0]);
         });
       },
       shop + ": field \"offers\": must be a list of at most 1000 entries, not 1001"},
      {"more phrases than any list may hold",
       [](ContentFiles& f) {
         f.Edit(ContentLoader::kPhrasesFile, [](json& d) { d["phrases"] = json(std::vector<std::string>(20000, "Hi")); });
       },
       "assets/content/phrases.json: field \"phrases\": must be a list of at most 1000 texts, not 20000"},
      {"empty phrase list",
       [](ContentFiles& f) { f.Edit(ContentLoader::kPhrasesFile, [](json& d) { d["timeOutPhrases"] = json::array(); }); },
       "assets/content/phrases.json: field \"timeOutPhrases\": must be a list of at least 1 texts"},
  };
  for (const auto& c : cases) {
    ContentFiles files;
    c.breakIt(files);
    LogCapture log;
    const ContentResult result = files.Loader().Load();
    EXPECT_FALSE(result) << c.what;
    EXPECT_EQ(result.content, nullptr) << c.what;
    const bool prefix = c.expected.ends_with("...");
    if (prefix)
      EXPECT_EQ(result.error.substr(0, c.expected.size() - 3), c.expected.substr(0, c.expected.size() - 3)) << c.what;
    else
      EXPECT_EQ(result.error, c.expected) << c.what;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << c.what;
  }
}

// Art is treated more gently than content: loading succeeds and a substitute takes the place of
// the missing picture. Fruit, meter and tuning are all looked at, because they refer to art
// separately.
TEST(ContentLoader, MissingArtWarnsAndKeepsTheFallback) {
  ContentFiles files;
  files.Hide("art/fruit_kiwi.svg");
  files.Hide("art/juice_kiwi.svg");
  files.Hide("art/juice_hazard.svg");
  LogCapture log;
  const ContentResult result = files.Loader().Load();
  ASSERT_TRUE(result) << result.error;
  const FruitDefinition* kiwi = result.content->Fruit(FruitType::Kiwi);
  EXPECT_EQ(kiwi->art, kFallbackArt);
  EXPECT_EQ(kiwi->meterIcon, kFallbackArt);  // the meter reuses the fruit art
  EXPECT_EQ(kiwi->juiceTexture, kFallbackArt);
  // The list of fruit objects follows the order of the fruit, so position 14 is the kiwi here as
  // well. It must get the substitute too, not the path that failed.
  EXPECT_EQ(result.content->fruitObjects[14].fruitTexture, kFallbackArt);
  EXPECT_EQ(result.content->tuning.mixer.hazzardsTexture, kFallbackArt);
  // Three hidden files give four warnings, one for each field that refers to them: the kiwi's art
  // is named twice, as its picture and as its meter icon, and the two juice pictures once each.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4) << log.text();
  EXPECT_TRUE(log.Contains("assets/content/fruits.json: fruits[14] (\"Kiwi\"): field \"art\": art file \"art/fruit_kiwi.svg\" not found"))
      << log.text();
}

TEST(ContentLoader, MissingSoundFileWarnsAndFallsBackToTheSynthesisedSound) {
  ContentFiles files;
  // The file is added to a clip that also describes a synthesised tone. That tone is what remains
  // when the file is missing.
  files.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][7]["clips"][0]["file"] = "sounds/slash.wav"; });
  files.Hide("sounds/slash.wav");
  LogCapture log;
  const ContentResult result = files.Loader().Load();
  ASSERT_TRUE(result) << result.error;
  const SoundDefinition* slash = result.content->Sound("slash");
  ASSERT_NE(slash, nullptr);
  // The path is cleared and not kept, so a player that looks at it goes straight to the tone.
  EXPECT_TRUE(slash->clips[0].file.empty());
  EXPECT_EQ(slash->clips[0].tone.wave, SynthWave::Noise);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
  EXPECT_TRUE(log.Contains("sounds[7] (\"slash\"): field \"clips[0].file\""));
}

// Content paths go through the asset folder's guard: one that leaves it is never opened, only warned about.
TEST(ContentLoader, ArtAndSoundPathsLeavingTheAssetFolderFallBack) {
  ContentFiles files;
  // One path climbs out of the folder step by step, the other is absolute; both forms have to be
  // caught.
  files.Edit(ContentLoader::kFruitsFile, [](json& d) { d["fruits"][0]["art"] = "../../../../etc/passwd"; });
  files.Edit(ContentLoader::kSoundsFile, [](json& d) { d["sounds"][7]["clips"][0]["file"] = "/etc/passwd"; });
  LogCapture log;
  const ContentResult result = files.Loader().Load();  // the stand-in file check would say both exist
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.content->fruits[0].art, kFallbackArt);
  EXPECT_TRUE(result.content->Sound("slash")->clips[0].file.empty());
  // One warning for each changed field. The first fruit's meter icon keeps its own path, so it
  // does not add a third.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.text();
  EXPECT_TRUE(log.Contains("fruits[0] (\"ManzanaRoja\"): field \"art\": art file \"../../../../etc/passwd\" is outside the asset folder"))
      << log.text();
  EXPECT_TRUE(log.Contains("field \"clips[0].file\": sound file \"/etc/passwd\" is outside the asset folder")) << log.text();
}

// Read from the asset folder, messages name the folder that was given, and a folder that is not there is said so.
TEST(ContentLoader, MessagesNameTheAssetFolderGiven) {
  // The folder exists but holds no files, which sets this case apart from the missing folder
  // further down. Creating it again on a later run does no harm.
  const std::filesystem::path empty = std::filesystem::path(JUICEBAR_TEST_BINARY_DIR) / "content-empty-assets";
  std::filesystem::create_directories(empty);
  Resources::SetAssetRoot(empty.string());
  ContentResult result = ContentLoader().Load();
  // The fruit file is the first one missed, so it is the one named. The folder given takes the
  // place of the word assets that the messages from memory begin with.
  EXPECT_EQ(result.error, empty.string() + "/content/fruits.json: file not found");
  Resources::SetAssetRoot((empty / "no-such-folder").string());
  result = ContentLoader().Load();
  // With no folder at all, naming a single file would mislead, so the message is about the folder
  // itself.
  EXPECT_EQ(result.error, "the asset folder " + (empty / "no-such-folder").string() + " does not exist");
  // The asset root is shared by the whole program, so it is put back for the tests that run after
  // this one.
  Resources::SetAssetRoot("");
}

TEST(ContentLoader, OptionalSoundFieldsTakeTheSoundAssetDefaults) {
  ContentFiles files;
  files.Edit(ContentLoader::kSoundsFile, [](json& d) {
    // All the optional fields go at once. Erasing a key that the sound does not have does nothing,
    // so the shipped entry need not list them all.
    for (auto key : {"pitch", "randomizePitch", "pitchRange", "loop", "waitBeforeNextRandom", "interruptible", "stopOnPause"})
      d["sounds"][2].erase(key);
  });
  // The load must succeed without them; a field that had become required would show here as an
  // error naming it.
  const ContentResult result = files.Loader().Load();
  ASSERT_TRUE(result) << result.error;
  const SoundDefinition& s = *result.content->Sound("clickNext");
  EXPECT_EQ(s.pitch, 1.0f);
  EXPECT_FALSE(s.randomizePitch);
  EXPECT_FLOAT_EQ(s.pitchRange, 0.2f);
  EXPECT_EQ(s.loop, SoundDefinition::Loop::NoLoop);
  EXPECT_EQ(s.waitBeforeNextRandom, 1.0f);
  EXPECT_TRUE(s.interruptible);
  EXPECT_TRUE(s.stopOnPause);
}

TEST(ContentLoader, OutlinesComeBackCounterClockwise) {
  ContentFiles files;
  // This square is convex, so it is accepted; just its direction is wrong, and the loader turns it
  // round instead of refusing it.
  files.Edit(ContentLoader::kFruitsFile,
             [](json& d) { d["hazards"][1]["outline"] = json::parse("[[0,0],[0,1],[1,1],[1,0]]"); });  // clockwise
  const ContentResult result = files.Loader().Load();
  ASSERT_TRUE(result) << result.error;
  const auto& o = result.content->hazards[1].outline;
  // The sum of the cross products is twice the signed area, positive for a counter-clockwise
  // outline. The square as given adds up to -2 and comes back as 2. Which point comes first is
  // left open.
  float area2 = 0;
  for (size_t i = 0; i < o.size(); ++i) area2 += Vector2::Cross(o[i], o[(i + 1) % o.size()]);
  EXPECT_GT(area2, 0);
}

// Pitches are equally tempered around A4 = 440: C4 lies nine semitones lower, 440 × 2^(-9/12) =
// 261.63. A sharp and the flat of the next note are the same pitch, 466.16 for both A#4 and Bb4.
TEST(NoteFrequency, NamesAPitchOrNothing) {
  const struct {
    const char* note;
    // 0 is no real pitch, so it can mark the rows without a result. They cover an unknown letter,
    // an octave too high, a small letter and a missing octave.
    float hz;  // 0 for none
  } cases[] = {{"A4", 440.0f}, {"C4", 261.63f}, {"A#4", 466.16f}, {"Bb4", 466.16f}, {"C0", 16.35f},
               {"-", 0},       {"H2", 0},       {"C9", 0},        {"c4", 0},        {"C#", 0}};
  for (const auto& c : cases) {
    const auto hz = NoteFrequency(c.note);
    if (c.hz == 0) {
      // A rest gives nothing, just as a misspelt note does, so a caller that accepts rests has to
      // look for the dash itself.
      EXPECT_EQ(hz, std::nullopt) << c.note;
    } else {
      // The value is read on the next line, which needs one to be there, so a missing pitch ends
      // the test here.
      ASSERT_TRUE(hz) << c.note;
      EXPECT_NEAR(*hz, c.hz, 0.01f) << c.note;
    }
  }
}

}  // namespace
}  // namespace jb
