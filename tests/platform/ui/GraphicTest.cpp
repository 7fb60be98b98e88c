// Graphics and groups: the alpha a graphic is drawn with, and fading it.

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "UiFixture.h"

namespace jb {
namespace {

class GraphicTest : public test::UiFixture {};

TEST_F(GraphicTest, CanvasGroupAlphasMultiplyDownTheTree) {
  GameObject& popup = MakeRect(canvasObject, "Popup", {540, 960}, {600, 600});
  CanvasGroup& outer = popup.AddComponent<CanvasGroup>();
  GameObject& panel = MakeRect(popup, "Panel", {0, 0}, {500, 500});
  CanvasGroup& inner = panel.AddComponent<CanvasGroup>();
  Image& icon = MakeImage(panel, "Icon", {0, 0}, {50, 50});
  Image& backdrop = MakeImage(popup, "Backdrop", {0, 0}, {600, 600});
  icon.color.a = 0.8f;
  outer.alpha = 0.5f;
  inner.alpha = 0.5f;

  EXPECT_FLOAT_EQ(icon.drawnColor().a, 0.8f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(backdrop.drawnColor().a, 0.5f) << "a sibling branch sees only the outer group";
  EXPECT_EQ(icon.drawnColor().r, 1) << "groups change alpha, never colour";
  inner.SetEnabled(false);
  EXPECT_FLOAT_EQ(icon.drawnColor().a, 0.8f * 0.5f) << "a disabled group has no effect";
  inner.SetEnabled(true);
  inner.alpha = 3;  // out of range: a child may not come out brighter than its group
  EXPECT_FLOAT_EQ(icon.drawnColor().a, 0.8f * 0.5f);
  // The input flags combine the same way: any group that switches one off switches it off below.
  outer.blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::BlocksRaycasts(icon.gameObject()));
  EXPECT_TRUE(CanvasGroup::IsInteractable(icon.gameObject()));
}

TEST_F(GraphicTest, CrossFadeAlphaInRealTimeRunsWhileTheGameIsPaused) {
  Image& realtime = MakeImage(canvasObject, "Realtime", {540, 960}, {50, 50});
  Image& scaled = MakeImage(canvasObject, "Scaled", {540, 960}, {50, 50});
  realtime.color.a = 0.5f;
  Time::SetTimeScale(0);
  realtime.CrossFadeAlpha(0, 1, true);
  scaled.CrossFadeAlpha(0, 1, false);

  stepped.Step(30, 1.0 / 60.0);
  EXPECT_NEAR(realtime.crossFadeAlpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(realtime.drawnColor().a, 0.25f, 1e-3f) << "the fade multiplies the colour's own alpha";
  EXPECT_FLOAT_EQ(realtime.color.a, 0.5f) << "the colour itself is left alone";
  EXPECT_FLOAT_EQ(scaled.crossFadeAlpha(), 1) << "game time stands still at time scale 0";

  // Fading back midway starts from where it is.
  realtime.CrossFadeAlpha(1, 0.5f, true);
  stepped.Step(15, 1.0 / 60.0);
  EXPECT_NEAR(realtime.crossFadeAlpha(), 0.75f, 1e-3f);
  stepped.Step(60, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(realtime.crossFadeAlpha(), 1) << "and stops at its target";

  Time::SetTimeScale(1);
  stepped.Step(30, 1.0 / 60.0);
  EXPECT_NEAR(scaled.crossFadeAlpha(), 0.5f, 1e-3f);
  scaled.CrossFadeAlpha(0.2f, 0, true);
  EXPECT_FLOAT_EQ(scaled.crossFadeAlpha(), 0.2f) << "no duration: at once";
}

}  // namespace
}  // namespace jb
