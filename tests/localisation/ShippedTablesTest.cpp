// The text tables that ship with the game: every language holds every key, and the placeholders the
// game replaces are where it expects them.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "localisation/I18n.h"
#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {

// Checks the tables in the source assets themselves, against the English one, against the phrase
// lists in phrases.json and against the placeholders. Shipped loads and parses one table, and the
// tests walk this list of codes through it. A new language has to be added here to be covered, and
// needs its own row in the article test, which keeps a separate list. The last test instead goes
// through I18n's own choice of language, so it also depends on the bound store and the device
// override.
const char* kLanguages[] = {"en", "es", "fr", "de", "pt", "it"};

// A table that cannot be loaded fails the expectation but still yields an empty table, so the
// caller runs on and reports what it lacks. The name passed to Parse shows which table a warning
// about a repeated key belongs to.
I18n::Table Shipped(const std::string& code) {
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  const auto text = Resources::LoadText("I18n/" + code);
  EXPECT_TRUE(text) << code;
  return text ? I18n::Parse(*text, "I18n/" + code) : I18n::Table{};
}

TEST(ShippedTables, EveryLanguageHoldsTheEnglishKeysAndNoOthers) {
  LogCapture log;
  const I18n::Table english = Shipped("en");
  // Guards the comparison itself: against an empty English table no key could ever count as
  // missing.
  EXPECT_GT(english.size(), 40u);
  // English is in the list too, so its own texts are also checked for being empty.
  for (const char* code : kLanguages) {
    const I18n::Table table = Shipped(code);
    std::set<std::string> missing, extra;
    for (const auto& [key, text] : english)
      if (!table.contains(key)) missing.insert(key);
    for (const auto& [key, text] : table) {
      if (!english.contains(key)) extra.insert(key);
      EXPECT_FALSE(text.empty()) << code << " " << key;
    }
    // The message is built only when the expectation fails, so begin() is not dereferenced on an
    // empty set. It names the first key in sorted order.
    EXPECT_TRUE(missing.empty()) << code << " lacks " << *missing.begin();
    EXPECT_TRUE(extra.empty()) << code << " has the unknown " << *extra.begin();
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();  // no key given twice
}

TEST(ShippedTables, DayTextsHoldTheirPlaceholders) {
  for (const char* code : kLanguages) {
    const I18n::Table t = Shipped(code);
    for (const char* key : {"game_manager_start_day", "game_manager_current_day", "game_manager_replay_day",
                            "game_manager_next_day"}) {
      // An assertion and not an expectation, because at() below would throw on a missing key.
      ASSERT_TRUE(t.contains(key)) << code << " " << key;
      EXPECT_NE(t.at(key).find("[day]"), std::string::npos) << code << " " << key;
    }
    // The order label reuses the day text; it shows the day only.
    EXPECT_EQ(t.at("game_manager_current_day").find("[order]"), std::string::npos) << code;
    EXPECT_TRUE(t.contains("end_level_popup_title")) << code;
    EXPECT_TRUE(t.contains("end_level_popup_repeat_title")) << code;
  }
}

// The file maps list names to arrays of text keys, and every key of every list must exist in each
// language.
TEST(ShippedTables, EveryCustomerPhraseKeyIsTranslated) {
  std::ifstream in(std::string(JUICEBAR_SOURCE_ASSETS) + "/content/phrases.json");
  const nlohmann::json phrases = nlohmann::json::parse(in);
  for (const char* code : kLanguages) {
    const I18n::Table t = Shipped(code);
    for (const auto& [list, keys] : phrases.items()) {
      for (const auto& key : keys) {
        const std::string k = key.get<std::string>();
        ASSERT_TRUE(t.contains(k)) << code << " " << k;
        const bool holdsJuice = t.at(k).find("[JUICE]") != std::string::npos;
        // Comparing the two flags checks both directions: a key from "phrases" must hold [JUICE],
        // and a key from another list must not.
        EXPECT_EQ(holdsJuice, list == "phrases") << code << " " << k;  // only order phrases name the juice
      }
    }
  }
}

TEST(ShippedTables, TheDeviceLanguageSelectsItsTable) {
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  // An empty store holds no earlier choice, so the device language decides.
  auto store = KeyValueStore::InMemory();
  Prefs::Bind(store.get());
  const struct {
    const char* language;
    const char* dayText;
  } cases[] = {{"Spanish", "Día 3"}, {"German", "Tag 3"}, {"Italian", "Giorno 3"}, {"Finnish", "Day 3"}};
  for (const auto& c : cases) {
    DeviceInfo::OverrideSystemLanguage(c.language);
    // Makes the next lookup choose again; otherwise the language of the previous case would stay.
    I18n::Reset();
    std::string text = I18n::GetText("game_manager_current_day");
    // 5 is the length of "[day]", so "Tag [day]" becomes "Tag 3". Without the placeholder, find
    // gives npos and replace throws.
    text.replace(text.find("[day]"), 5, "3");
    EXPECT_EQ(text, c.dayText) << c.language;
  }
  DeviceInfo::OverrideSystemLanguage(std::nullopt);
  I18n::Reset();
  // The store is a local, so Prefs must let go of it before the test returns.
  Prefs::Bind(nullptr);
}

}  // namespace
}  // namespace jb
