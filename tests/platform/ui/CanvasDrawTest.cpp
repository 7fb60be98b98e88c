// What a canvas puts on the screen: its tree in hierarchy order, canvases by sorting order, images where their
// rectangles are, and labels rendered only when their text or look changes. Drawn offscreen at 540 x 960
// (half the logical screen), read back as pixels.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"
#include "UiFixture.h"

namespace jb {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f && std::fabs(a.b - b.b) < 0.05f;
}

class CanvasDrawTest : public test::UiFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Display::OpenOffscreen(540, 960, error)) << error;
  }
  void TearDown() override {
    Texture::ClearCache();
    TextRenderer::ReleaseFonts();
    Display::Close();
  }
  // The colour drawn at a point of the logical screen (bottom-left origin).
  Color At(Vector2 logical) {
    RenderSystem& renderer = scene.System<RenderSystem>();
    EXPECT_TRUE(renderer.DrawFrame());
    const PixelImage frame = renderer.ReadFrame();
    return frame.GetPixel(static_cast<int>(logical.x / 2), static_cast<int>((1920 - logical.y) / 2));
  }
  Image& Square(GameObject& parent, const std::string& name, Vector2 centre, Color color) {
    Image& image = MakeImage(parent, name, centre, {200, 200});
    image.color = color;
    return image;
  }
};

TEST_F(CanvasDrawTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
  Image& red = Square(canvasObject, "Red", {300, 300}, kRed);
  Square(canvasObject, "Blue", {400, 300}, kBlue);
  EXPECT_TRUE(Near(At({250, 300}), kRed));
  EXPECT_TRUE(Near(At({350, 300}), kBlue)) << "the later sibling covers the earlier one";
  red.gameObject().SetAsLastSibling();
  EXPECT_TRUE(Near(At({350, 300}), kRed));
  EXPECT_FALSE(Near(At({600, 300}), kBlue)) << "nothing outside the rectangles";

  GameObject& popup = MakeCanvas("Popup", 5);
  Square(popup, "Green", {350, 300}, kGreen);
  canvas.sortingOrder = 10;  // raised above the popup before the frame
  stepped.Step();
  EXPECT_TRUE(Near(At({350, 300}), kRed));
  canvas.sortingOrder = 0;
  stepped.Step();
  EXPECT_TRUE(Near(At({350, 300}), kGreen));
  popup.AddComponent<CanvasGroup>().alpha = 0;
  EXPECT_TRUE(Near(At({350, 300}), kRed)) << "a group at alpha 0 hides its canvas";
}

TEST_F(CanvasDrawTest, FilledAndTurnedImagesDrawTheRightPart) {
  // A sprite of two pixels, red on the left and blue on the right, filled to its left half: only red shows.
  Image& bar = MakeImage(canvasObject, "Bar", {540, 960}, {400, 100});
  bar.sprite.texture = Texture::FromPixels(PixelImage{.width = 2, .height = 1, .pixels = {0xff0000ff, 0x0000ffff}});
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  EXPECT_TRUE(Near(At({400, 960}), kRed));
  EXPECT_FALSE(Near(At({680, 960}), kBlue)) << "the right half is not filled";
  bar.fillOrigin = 1;
  EXPECT_TRUE(Near(At({680, 960}), kBlue)) << "filled from the right: the blue half";
  EXPECT_FALSE(Near(At({400, 960}), kRed));

  // Turned a quarter: the unfilled bar now stands upright, red at the bottom.
  bar.fillAmount = 1;
  bar.gameObject().transform.localEulerAngles = {0, 0, 90};
  EXPECT_TRUE(Near(At({540, 860}), kRed));
  EXPECT_TRUE(Near(At({540, 1060}), kBlue));
  // Mirrored by a negative scale, the colours swap sides.
  bar.gameObject().transform.localEulerAngles = {};
  bar.gameObject().transform.localScale = {-1, 1, 1};
  EXPECT_TRUE(Near(At({400, 960}), kBlue));
  EXPECT_TRUE(Near(At({680, 960}), kRed));

  // A radial fill of a plain square, a quarter from the top clockwise: the top-right quarter only.
  Image& timer = Square(canvasObject, "Timer", {540, 1500}, kGreen);
  timer.type = Image::Type::Filled;
  timer.fillMethod = Image::FillMethod::Radial360;
  timer.fillOrigin = 2;
  timer.fillAmount = 0.25f;
  EXPECT_TRUE(Near(At({590, 1550}), kGreen));
  EXPECT_FALSE(Near(At({490, 1550}), kGreen));
  EXPECT_FALSE(Near(At({590, 1450}), kGreen));
}

TEST_F(CanvasDrawTest, LabelsRenderAgainOnlyWhenTheirTextOrLookChanges) {
  if (!TextRenderer::FontsAvailable()) GTEST_SKIP() << "no fonts on this machine";
  GameObject& o = MakeRect(canvasObject, "Score", {540, 960}, {600, 100});
  TextLabel& label = o.AddComponent<TextLabel>();
  label.text = "Juice: 12";
  CanvasGroup& group = o.AddComponent<CanvasGroup>();
  auto drawn = [&] {
    canvas.Draw();
    return label.renderCount();
  };
  EXPECT_EQ(drawn(), 1);
  EXPECT_EQ(drawn(), 1) << "a second frame reuses the texture";

  label.color.a = 0.5f;
  group.alpha = 0.5f;
  label.CrossFadeAlpha(0.5f, 0, true);
  o.transform.localScale = {1.3f, 1.3f, 1};  // a pop
  o.transform.localEulerAngles = {0, 0, 10};
  RectTransform::Of(o)->anchoredPosition = {100, 100};
  EXPECT_EQ(drawn(), 1) << "fading, moving, scaling and turning never re-render";

  label.color = {1, 0, 0, 0.5f};
  EXPECT_EQ(drawn(), 2) << "a new colour does";
  label.text = "Juice: 13";
  EXPECT_EQ(drawn(), 3);
  RectTransform::Of(o)->sizeDelta = {500, 100};
  EXPECT_EQ(drawn(), 4) << "a new width re-wraps";
  label.wrap = false;
  EXPECT_EQ(drawn(), 5);
  RectTransform::Of(o)->sizeDelta = {400, 100};
  EXPECT_EQ(drawn(), 5) << "without wrapping the width does not matter";
  label.text.clear();
  EXPECT_EQ(drawn(), 5) << "nothing to render";

  // Rich text: the tags colour the words and are not drawn themselves.
  RichTextLabel& rich = MakeRect(canvasObject, "Recipe", {540, 500}, {800, 100}).AddComponent<RichTextLabel>();
  rich.text = "Add <color=#ff0000>3</color> <b>kiwis</b>";
  TextLabel& plain = MakeRect(canvasObject, "Plain", {540, 300}, {800, 100}).AddComponent<TextLabel>();
  plain.text = "Add 3 kiwis";
  canvas.Draw();
  EXPECT_EQ(rich.renderCount(), 1);
  EXPECT_GT(rich.renderedSize().x, 0);
  EXPECT_LT(rich.renderedSize().x, plain.renderedSize().x * 1.3f) << "tags are not shown as text";
}

}  // namespace
}  // namespace jb
