// The text scaler: a label drawn at its own size when its text fits its box, smaller down to a floor when not,
// and refitted whenever its text or box changes.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace jb::test
