// The juice of a drink never shows outside its vessels: rising in the jar, leaning out with it and pouring
// into the glass, every pixel of the jar's and the glass's juice lies on the jar or the glass, and the stream
// that falls between them shows nowhere beside or below the glass once it has reached it.
//
// Each sampled frame is drawn several times with parts of the world switched off, so that what each part
// adds to the picture can be told apart from the rest of the scene: the juice, the stream, the glass, the jar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "blending/Glass.h"
#include "blending/Mixer.h"
#include "blending/MixerAnimation.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "scene/ReturningPlayerScene.h"

namespace jb::test {
namespace {

// Pixels of two drawings of the same frame that differ by more than `by` in a channel: where the parts
// switched off between them show. A vessel is taken to reach wherever it changes the picture at all (its
// glass is faint over what looks like it), its juice only where it shows plainly.
std::vector<bool> Shows(const PixelImage& with, const PixelImage& without, int by) {
  std::vector<bool> out(with.pixels.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const uint32_t a = with.pixels[i], b = without.pixels[i];
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    out[i] = most > by;
  }
  return out;
}

class PourScene : public ReturningPlayerScene {
 public:
  PourScene() : ReturningPlayerScene({.day = 4, .money = 50, .fruit = 200, .giftDue = false}) {
    render().SetDrawMode(DrawMode::OnRequest);
    session().StartLevel();
    Run(1.0);
  }
  RenderSystem& render() { return world.scene().System<RenderSystem>(); }
  Renderer& Part(const char* name) {
    Renderer* r = Find(name).GetComponent<Renderer>();
    EXPECT_NE(r, nullptr) << name;
    return *r;
  }
  // The frame drawn with the named parts switched off.
  PixelImage DrawWithout(std::initializer_list<const char*> parts) {
    for (const char* name : parts) Part(name).SetEnabled(false);
    render().DrawFrame();
    PixelImage frame = render().ReadFrame();
    for (const char* name : parts) Part(name).SetEnabled(true);
    return frame;
  }
};

TEST(Pour, TheJuiceShowsOnlyOnItsVesselsFromTheRiseToTheEndOfThePour) {
  OffscreenDisplay display;
  PourScene game;
  GameManager& session = game.session();
  ASSERT_TRUE(session.currentOrder.has_value()) << "the day's first customer is waiting";
  // A drink of the blender's full measure, so the jar rises to its highest and the glass fills to the top.
  session.currentOrder->ammounts.front().ammount = Mixer::FULL_MIXER;
  session.currentOrder->currentAmmount = Mixer::FULL_MIXER;
  Mixer& mixer = *game.world.scene().FindObjectOfType<Mixer>();
  mixer.Mix();

  const MixerAnimationTimes moments = MixerAnimationMoments(mixer.juiceAppearInSeconds);
  const std::string pictures = TestDir("pour").string();
  double at = 0;
  int sampled = 0, glassJuiceSeen = 0, jarJuiceSeen = 0;
  for (double when = 0.3; when < moments.finished - 0.05; when += 0.2) {
    game.Run(when - at);
    at = when;
    const PixelImage all = game.DrawWithout({});
    const PixelImage noStream = game.DrawWithout({"PourStream"});
    const PixelImage noJuice = game.DrawWithout({"PourStream", "Juice", "GlassJuice"});
    const PixelImage noGlass = game.DrawWithout({"PourStream", "Juice", "GlassJuice", "GlassSprite"});
    const PixelImage noJar = game.DrawWithout({"PourStream", "Juice", "GlassJuice", "MixButton"});
    const std::vector<bool> juice = Shows(all, noJuice, 6), stream = Shows(all, noStream, 6);
    const std::vector<bool> glass = Shows(noJuice, noGlass, 0), jar = Shows(noJuice, noJar, 0);
    ASSERT_EQ(juice.size(), static_cast<size_t>(all.width * all.height));
    // The glass's rim on screen, the first row of it wider than its straw: below it the stream is inside it.
    int glassTop = all.height;
    for (int y = 0; y < all.height && glassTop == all.height; ++y) {
      int across = 0;
      for (int x = 0; x < all.width; ++x) across += glass[static_cast<size_t>(y * all.width + x)] ? 1 : 0;
      if (across > 20) glassTop = y;
    }
    ASSERT_LT(glassTop, all.height) << "the glass is drawn";
    int outside = 0, streamOutside = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < juice.size(); ++i) {
      const int x = static_cast<int>(i) % all.width, y = static_cast<int>(i) / all.width;
      const bool onVessel = glass[i] || jar[i];
      if (juice[i] && !stream[i]) {
        (glass[i] ? glassJuiceSeen : jarJuiceSeen) += 1;
        if (!onVessel && ++outside == 1) firstX = x, firstY = y;
      }
      if (stream[i] && y > glassTop + 2 && !glass[i] && ++streamOutside == 1) firstX = x, firstY = y;
    }
    ++sampled;
    if (outside + streamOutside > 0) all.SavePng(pictures + "/outside-" + std::to_string(sampled) + ".png");
    EXPECT_EQ(outside, 0) << "at " << when << " s the jar's or the glass's juice shows off its vessel, first at "
                          << firstX << ", " << firstY;
    EXPECT_EQ(streamOutside, 0) << "at " << when << " s the stream shows beside or below the glass, first at "
                                << firstX << ", " << firstY;
    if (std::abs(when - (moments.finished - 0.3)) < 0.1) all.SavePng(pictures + "/full-glass.png");
  }
  EXPECT_GE(sampled, 15);
  EXPECT_GT(jarJuiceSeen, 0) << "the jar's juice was drawn";
  EXPECT_GT(glassJuiceSeen, 0) << "the glass's juice was drawn";
  EXPECT_NEAR(mixer.glass->level(), 3.5f, 1e-3f) << "the glass was filled to the top";
}

}  // namespace
}  // namespace jb::test
