// Every word a customer says, in each of the game's languages and with the longest juice name, fits the card
// at a size that can be read in play.

#include <gtest/gtest.h>

#include <string>

#include "i18n/I18n.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextScaler.h"
#include "scene/ReturningPlayerScene.h"
#include "scene/SceneKit.h"

namespace jb::test {
namespace {

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

TEST(CustomerWords, EveryPhraseFitsItsCardInEveryLanguage) {
  if (!TextRenderer::FontsAvailable()) GTEST_SKIP() << "no fonts installed";
  ReturningPlayerScene game({.day = 4, .money = 50, .fruit = 200, .giftDue = false});
  GameObject& bubble = *game.Find("Card0").FindChild("Bubble");
  TextLabel& label = *bubble.GetComponent<TextLabel>();
  TextScaler& scaler = *bubble.GetComponent<TextScaler>();
  scaler.maxFontSize = label.fontSize;
  const Rect box = label.rectTransform().rect();
  std::string longestJuice;
  for (const auto& band : game.session().recipes)
    for (const auto& recipe : band.recipes)
      if (recipe.name.size() > longestJuice.size()) longestJuice = recipe.name;
  ASSERT_FALSE(longestJuice.empty());
  int phrases = 0;
  for (const char* language : {"en", "es", "fr", "de", "pt", "it"}) {
    I18n::LoadLanguage(language);
    for (const auto& [key, text] : I18n::Fields()) {
      if (key.rfind("client_", 0) != 0) continue;
      ++phrases;
      label.text = ReplaceAll(text, "[JUICE]", longestJuice);
      scaler.Fit();
      EXPECT_GE(label.fontSize, kPlayTextFloor) << language << " " << key;
      const Vector2 block = TextRenderer::MeasureBlock(label.text, label.style(), box.width);
      EXPECT_LE(block.y, box.height) << language << " " << key << " at " << label.fontSize << ": " << label.text;
      EXPECT_LE(block.x, box.width) << language << " " << key;
      // No word cut between its letters.
      for (size_t start = 0; start < label.text.size();) {
        size_t end = label.text.find_first_of(" \n", start);
        if (end == std::string::npos) end = label.text.size();
        const std::string word = label.text.substr(start, end - start);
        EXPECT_LE(TextRenderer::MeasureWidth(word, label.style()), box.width) << language << " " << key << ": " << word;
        start = end + 1;
      }
    }
  }
  EXPECT_GT(phrases, 6 * 20);
  I18n::LoadLanguage("en");
}

}  // namespace
}  // namespace jb::test
