// The text tables that ship with the game: every language holds every key, and the placeholders the
// game replaces are where it expects them.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "i18n/I18n.h"
#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {

const char* kLanguages[] = {"en", "es", "fr", "de", "pt", "it"};

I18n::Table Shipped(const std::string& code) {
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  const auto text = Resources::LoadText("I18n/" + code);
  EXPECT_TRUE(text) << code;
  return text ? I18n::Parse(*text, "I18n/" + code) : I18n::Table{};
}

TEST(ShippedTables, EveryLanguageHoldsTheEnglishKeysAndNoOthers) {
  LogCapture log;
  const I18n::Table english = Shipped("en");
  EXPECT_GT(english.size(), 40u);
  for (const char* code : kLanguages) {
    const I18n::Table table = Shipped(code);
    std::set<std::string> missing, extra;
    for (const auto& [key, text] : english)
      if (!table.contains(key)) missing.insert(key);
    for (const auto& [key, text] : table) {
      if (!english.contains(key)) extra.insert(key);
      EXPECT_FALSE(text.empty()) << code << " " << key;
    }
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
      ASSERT_TRUE(t.contains(key)) << code << " " << key;
      EXPECT_NE(t.at(key).find("[day]"), std::string::npos) << code << " " << key;
    }
    // The order label reuses the day text; it shows the day only.
    EXPECT_EQ(t.at("game_manager_current_day").find("[order]"), std::string::npos) << code;
    EXPECT_TRUE(t.contains("end_level_popup_title")) << code;
    EXPECT_TRUE(t.contains("end_level_popup_repeat_title")) << code;
  }
}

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
        EXPECT_EQ(holdsJuice, list == "phrases") << code << " " << k;  // only order phrases name the juice
      }
    }
  }
}

TEST(ShippedTables, NoOrderPhrasePutsAnArticleStraightBeforeTheJuiceName) {
  // Recipe names stay untranslated, so a word whose form hangs on the name's sound or gender ("a" or "an",
  // "un" or "une", "einen" or "eine") must not stand right before it: "a Orange Sunrise" reads wrong.
  const struct {
    const char* code;
    std::set<std::string> words;
  } cases[] = {
      {"en", {"a", "an"}},
      {"es", {"el", "la", "los", "las", "un", "una", "del", "al"}},
      {"fr", {"le", "la", "les", "un", "une", "de", "du", "des", "au", "que", "ce", "cet", "cette"}},
      {"de", {"ein", "eine", "einen", "einem", "der", "die", "das", "den", "dem"}},
      {"pt", {"o", "a", "os", "as", "um", "uma", "do", "da", "no", "na", "ao"}},
      {"it", {"il", "lo", "la", "un", "uno", "una", "del", "dello", "della", "al", "allo", "alla"}},
  };
  std::ifstream in(std::string(JUICEBAR_SOURCE_ASSETS) + "/content/phrases.json");
  const nlohmann::json phrases = nlohmann::json::parse(in);
  for (const auto& c : cases) {
    const I18n::Table t = Shipped(c.code);
    for (const auto& key : phrases.at("phrases")) {
      const std::string& text = t.at(key.get<std::string>());
      for (size_t at = text.find("[JUICE]"); at != std::string::npos; at = text.find("[JUICE]", at + 1)) {
        size_t end = at;
        while (end > 0 && text[end - 1] == ' ') --end;
        size_t begin = end;
        while (begin > 0 && std::isalpha(static_cast<unsigned char>(text[begin - 1]))) --begin;
        std::string word = text.substr(begin, end - begin);
        for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_FALSE(c.words.contains(word)) << c.code << " " << key << ": \"" << text << "\"";
      }
    }
  }
}

// French puts a narrow no-break space before ? ! : and ; (never a plain space, which a line may break at, and
// never nothing).
TEST(ShippedTables, FrenchSetsANarrowNoBreakSpaceBeforeItsDoubleSigns) {
  const std::string nnbsp = "\xe2\x80\xaf";
  for (const auto& [key, text] : Shipped("fr")) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (std::string_view("?!:;").find(text[i]) == std::string_view::npos) continue;
      EXPECT_TRUE(i >= nnbsp.size() && text.compare(i - nnbsp.size(), nnbsp.size(), nnbsp) == 0)
          << key << ": \"" << text << "\" at " << i;
    }
  }
}

TEST(ShippedTables, TheDeviceLanguageSelectsItsTable) {
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  auto store = KeyValueStore::InMemory();
  Prefs::Bind(store.get());
  const struct {
    const char* language;
    const char* dayText;
  } cases[] = {{"Spanish", "Día 3"}, {"German", "Tag 3"}, {"Italian", "Giorno 3"}, {"Finnish", "Day 3"}};
  for (const auto& c : cases) {
    DeviceInfo::OverrideSystemLanguage(c.language);
    I18n::Reset();
    std::string text = I18n::GetText("game_manager_current_day");
    text.replace(text.find("[day]"), 5, "3");
    EXPECT_EQ(text, c.dayText) << c.language;
  }
  DeviceInfo::OverrideSystemLanguage(std::nullopt);
  I18n::Reset();
  Prefs::Bind(nullptr);
}

}  // namespace
}  // namespace jb
