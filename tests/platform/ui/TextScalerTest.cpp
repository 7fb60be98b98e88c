// The text scaler: a label drawn at its own size when its text fits its box, smaller down to a floor when not,
// and refitted whenever its text or box changes.

#include <gtest/gtest.h>

#include "platform/core/Accessibility.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextScaler.h"
#include "UiFixture.h"

namespace jb::test {
namespace {

class TextScalerTest : public UiFixture {
 protected:
  void SetUp() override {
    if (!TextRenderer::FontsAvailable()) GTEST_SKIP() << "no fonts installed";
  }
  TextLabel& Label(Vector2 size, std::string text, float fontSize = 60) {
    GameObject& obj = MakeRect(canvasObject, "Label", {540, 960}, size);
    TextLabel& label = obj.AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
  }
  static bool Fits(const TextLabel& label) {
    const Rect box = label.rectTransform().rect();
    const Vector2 block = TextRenderer::MeasureBlock(label.text, label.style(), box.width);
    return block.x <= box.width && block.y <= box.height;
  }
};

TEST_F(TextScalerTest, ATextThatFitsKeepsItsSize) {
  TextLabel& label = Label({600, 100}, "Day 7");
  label.gameObject().AddComponent<TextScaler>().minFontSize = 36;
  stepped.Step();
  EXPECT_EQ(label.fontSize, 60);
}

TEST_F(TextScalerTest, ATooLongTextShrinksToTheLargestSizeThatFits) {
  TextLabel& label = Label({500, 80}, "Comprare questi frutti?");
  ASSERT_FALSE(Fits(label)) << "wraps to two lines at 60";
  TextScaler& scaler = label.gameObject().AddComponent<TextScaler>();
  scaler.minFontSize = 30;
  stepped.Step();
  EXPECT_LT(label.fontSize, 60);
  EXPECT_GE(label.fontSize, 30);
  EXPECT_TRUE(Fits(label));
  label.fontSize += scaler.step;
  EXPECT_FALSE(Fits(label)) << "one step larger would not fit";
}

TEST_F(TextScalerTest, ALongWordIsNotCutBetweenItsLetters) {
  TextLabel& label = Label({300, 400}, "Giornataccia! Un succo.");
  ASSERT_TRUE(Fits(label)) << "the box is tall enough for the word cut in two";
  ASSERT_GT(TextRenderer::MeasureWidth("Giornataccia!", label.style()), 300);
  label.gameObject().AddComponent<TextScaler>().minFontSize = 20;
  stepped.Step();
  EXPECT_LE(TextRenderer::MeasureWidth("Giornataccia!", label.style()), 300);
}

TEST_F(TextScalerTest, NeverBelowTheFloor) {
  TextLabel& label = Label({200, 50}, "A text far too long for such a small box, at any size that can be read");
  label.gameObject().AddComponent<TextScaler>().minFontSize = 36;
  stepped.Step();
  EXPECT_EQ(label.fontSize, 36);
}

TEST_F(TextScalerTest, ANewTextIsRefittedUpAsWellAsDown) {
  TextLabel& label = Label({500, 80}, "Short");
  label.gameObject().AddComponent<TextScaler>().minFontSize = 30;
  stepped.Step();
  EXPECT_EQ(label.fontSize, 60);
  label.text = "Comprare questi frutti?";
  stepped.Step();
  EXPECT_LT(label.fontSize, 60);
  EXPECT_TRUE(Fits(label));
  label.text = "Short";
  stepped.Step();
  EXPECT_EQ(label.fontSize, 60) << "back to its own size";
}

// The player's text size: the scaler's sizes grow with it, and a box with a height of its own grows taller.
class TextSizeTest : public TextScalerTest {
 protected:
  void TearDown() override { Accessibility::Reset(); }
};

TEST_F(TextSizeTest, AFittingTextAndItsBoxGrowWithTheSize) {
  for (int percent : Accessibility::kTextSizes) {
    SCOPED_TRACE(percent);
    Accessibility::textScale = static_cast<float>(percent) / 100.0f;
    TextLabel& label = Label({600, 100}, "Day 7");
    label.gameObject().AddComponent<TextScaler>().minFontSize = 36;
    stepped.Step();
    EXPECT_FLOAT_EQ(label.fontSize, 60 * Accessibility::textScale);
    EXPECT_FLOAT_EQ(label.rectTransform().rect().height, 100 * Accessibility::textScale);
    EXPECT_FLOAT_EQ(label.rectTransform().rect().width, 600) << "the row's layout stays";
    EXPECT_TRUE(Fits(label));
  }
}

TEST_F(TextSizeTest, ChangingTheSizeRefitsAtOnceAndComesBackToTheGameSize) {
  TextLabel& label = Label({600, 100}, "Day 7");
  label.gameObject().AddComponent<TextScaler>().minFontSize = 36;
  stepped.Step();
  Accessibility::textScale = 1.5f;
  stepped.Step();
  EXPECT_FLOAT_EQ(label.fontSize, 90);
  Accessibility::textScale = 1;
  stepped.Step();
  EXPECT_FLOAT_EQ(label.fontSize, 60);
  EXPECT_FLOAT_EQ(label.rectTransform().rect().height, 100) << "the box's own size, not grown twice";
}

// A caption stretched over its button cannot grow: it is as large as fits, never smaller than at 100 %.
TEST_F(TextSizeTest, ATextInABoxThatCannotGrowIsNeverSmallerThanAtTheGameSize) {
  GameObject& button = MakeRect(canvasObject, "Button", {540, 960}, {300, 90});
  auto caption = [&](const char* name) -> TextLabel& {
    GameObject& obj = scene.Create({.name = name, .parent = &button});
    RectTransform& rt = obj.AddComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    TextLabel& label = obj.AddComponent<TextLabel>();
    label.text = "Weiterspielen";
    label.fontSize = 60;
    obj.AddComponent<TextScaler>().minFontSize = 36;
    return label;
  };
  TextLabel& atGameSize = caption("AtGameSize");
  stepped.Step();
  const float gameSize = atGameSize.fontSize;
  ASSERT_TRUE(Fits(atGameSize));
  Accessibility::textScale = 1.5f;
  TextLabel& grown = caption("Grown");
  stepped.Step();
  EXPECT_GE(grown.fontSize, gameSize);
  EXPECT_TRUE(Fits(grown));
  EXPECT_FLOAT_EQ(grown.rectTransform().rect().height, 90);
}

// A customer's words low on a card: the box grows about its centre only as far as the card's bottom edge.
TEST_F(TextSizeTest, TheBoxGrowsNoFurtherThanItsParentsEdge) {
  Accessibility::textScale = 1.5f;
  GameObject& card = MakeRect(canvasObject, "Card", {540, 960}, {240, 360});
  GameObject& words = MakeRect(card, "Words", {0, -60}, {236, 210});  // centre 120 above the card's bottom
  TextLabel& label = words.AddComponent<TextLabel>();
  label.text = "What a day! I need my Sunny Orange.";
  label.fontSize = 40;
  words.AddComponent<TextScaler>().minFontSize = 36;
  stepped.Step();
  EXPECT_FLOAT_EQ(label.rectTransform().rect().height, 240);
  EXPECT_TRUE(Fits(label));
}

}  // namespace
}  // namespace jb::test
