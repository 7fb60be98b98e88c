// Every text the game asks for, by its scene's translators, by its code and by the customers' phrases, is in
// every shipped table, so no label ever shows a key in place of its text.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>

#include "i18n/I18n.h"
#include "localisation/I18nLegacyTextTranslator.h"
#include "localisation/I18nTMPTextTranslator.h"
#include "platform/core/GameObject.h"
#include "platform/device/Resources.h"
#include "platform/ui/TextLabel.h"
#include "scene/GameScene.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

const char* kLanguages[] = {"en", "es", "fr", "de", "pt", "it"};

// The keys the game's code looks up itself rather than through a translator in the scene: the day labels,
// the end-of-day titles and the shop's offer captions.
const char* kCodeKeys[] = {"game_manager_start_day", "game_manager_current_day", "game_manager_replay_day",
                           "game_manager_next_day", "end_level_popup_title", "end_level_popup_repeat_title",
                           "shop_fruits"};


// What a key looks like when it shows in place of its text: lower-case words joined by underscores.
bool LooksLikeAKey(const std::string& text) {
  static const std::regex key("[a-z0-9]+(_[a-z0-9]+)+");
  return std::regex_match(text, key);
}

class GameTexts : public ::testing::Test {
 protected:
  void TearDown() override { I18n::Reset(); }
};

TEST_F(GameTexts, EveryKeyTheSceneTheCodeAndThePhrasesAskForIsInEveryTable) {
  const auto assets = ShippedAssets();
  ASSERT_TRUE(assets->content);
  std::set<std::string> keys(std::begin(kCodeKeys), std::end(kCodeKeys));
  const ClientPhraseKeys& p = assets->content->phrases;
  for (const auto* list : {&p.phrases, &p.happyGoodByePhrases, &p.normalGoodByePhrases, &p.angryGoodByePhrases,
                           &p.timeOutPhrases}) {
    EXPECT_GE(list->size(), 6u) << "each list of phrases gives the customers some variety";
    keys.insert(list->begin(), list->end());
  }

  I18n::SetLanguage("en");
  SteppedScene world;
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();
  world.Step();
  size_t translators = 0;
  for (const auto* t : world.scene().FindObjectsOfType<I18nTMPTextTranslator>(true))
    if (t->textId != "ISOCode") keys.insert(t->textId), ++translators;
  for (const auto* t : world.scene().FindObjectsOfType<I18nLegacyTextTranslator>(true))
    if (t->textId != "ISOCode") keys.insert(t->textId), ++translators;
  EXPECT_GT(translators, 20u) << "the scene's labels are found";
  for (const char* hint : {"tutorial_cut", "tutorial_fruit_meter", "tutorial_mix", "tutorial_buy_fruits",
                           "tutorial_correct_fruit", "tutorial_satisfaction"})
    EXPECT_TRUE(keys.contains(hint)) << "the scene shows the hint " << hint;

  for (const char* code : kLanguages) {
    const auto text = Resources::LoadText(std::string("I18n/") + code);
    ASSERT_TRUE(text) << code;
    const I18n::Table table = I18n::Parse(*text, code);
    for (const std::string& key : keys) {
      const auto found = table.find(key);
      EXPECT_NE(found, table.end()) << code << " lacks " << key;
      if (found != table.end()) {
        EXPECT_FALSE(LooksLikeAKey(found->second)) << code << " " << key;
      }
    }
  }
}

TEST_F(GameTexts, NoLabelOfTheMenuOrOfAShownHintReadsAsAKey) {
  const auto assets = ShippedAssets();
  ASSERT_TRUE(assets->content);
  for (const char* code : kLanguages) {
    I18n::SetLanguage(code);
    SteppedScene world;
    world.Restart(GameSceneBuilder(assets));
    world.scene().Build();
    world.Step();
    // Labels built hidden take their text when first shown; have every translator write its text now.
    for (auto* t : world.scene().FindObjectsOfType<I18nTMPTextTranslator>(true)) t->SetText();
    for (auto* t : world.scene().FindObjectsOfType<I18nLegacyTextTranslator>(true)) t->SetText();
    for (const TextLabel* label : world.scene().FindObjectsOfType<TextLabel>(true))
      EXPECT_FALSE(LooksLikeAKey(label->text)) << code << ": " << label->gameObject().name << " shows \""
                                               << label->text << "\"";
  }
}

}  // namespace
}  // namespace jb::test
