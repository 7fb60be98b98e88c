#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/RenderSystem.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextRenderer.h"
#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "RenderFixture.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// The colour handed to the parser as the default; runs outside a colour tag carry it.
const Color kInk = Color::black();
const Color kRed = Color::FromBytes(0xff, 0, 0), kGreen = Color::FromBytes(0, 0x80, 0);

// Runs are compared whole, so text, colour, weight and the places where a run is split all have to
// match. Closing an inner colour returns to the outer one, a tag left open lasts to the end of the
// text, and a tag pair with nothing inside gives no run.
TEST(RichText, TagsBecomeRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", {{"plain", kInk, false}}},
      {"a <b>bold</b> word", {{"a ", kInk, false}, {"bold", kInk, true}, {" word", kInk, false}}},
      {"<color=#ff0000>red</color> ink", {{"red", kRed, false}, {" ink", kInk, false}}},
      {"<color=#ff0000>r<color=#008000>g</color>r</color>",
       {{"r", kRed, false}, {"g", kGreen, false}, {"r", kRed, false}}},
      {"<b><color=#ff0000>both</color></b>", {{"both", kRed, true}}},
      {"<color=#ff000080>half</color>", {{"half", Color::FromBytes(0xff, 0, 0, 0x80), false}}},
      {"<b>unclosed", {{"unclosed", kInk, true}}},
      // Malformed or unmatched tags are text.
      {"x </b> y", {{"x </b> y", kInk, false}}},
      {"<color=red>no</color>", {{"<color=red>no</color>", kInk, false}}},
      {"a < b > c", {{"a < b > c", kInk, false}}},
      {"1 < 2", {{"1 < 2", kInk, false}}},
      {"<b></b>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, kInk), c.runs) << c.text;
  EXPECT_EQ(RichText::StripTags("Tip: <b>+<color=#ff0000>5</color></b>"), "Tip: +5");
}

// Every character is 10 units wide, bold ones 12: the lines are easy to reason about.
float FixedWidth(std::string_view s, bool bold) {
  float n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing: "caf\xc3\xa9" has five
  // bytes but counts as four characters, 40 units.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1.0f : 0.0f;
  return n * (bold ? 12.0f : 10.0f);
}

// Each case goes in as a single plain run, and the expected lines are written as one string with a
// line feed at every break. A line may fill the width exactly, as 70 against 69 shows, and a width
// of 0 turns wrapping off even when the flag is set.
TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  struct Case {
    const char* text;
    float width;
    bool wrap;
    const char* lines;
  } cases[] = {
      {"one two three", 0, true, "one two three"},        // no width: no wrapping
      {"one two three", 200, true, "one two three"},
      {"one two three", 70, true, "one two\nthree"},      // "one two" is exactly 70
      {"one two three", 69, true, "one\ntwo\nthree"},
      {"one two three", 69, false, "one two three"},      // wrapping off: overflow
      {"one\ntwo three", 200, true, "one\ntwo three"},    // explicit breaks
      {"one\n\ntwo", 200, true, "one\n\ntwo"},
      {"abcdefghij", 40, true, "abcd\nefgh\nij"},          // a word longer than the line is cut
      {"a abcdefghij", 40, true, "a\nabcd\nefgh\nij"},
      {"caf\xc3\xa9 na\xc3\xafve", 50, true, "caf\xc3\xa9\nna\xc3\xafve"},  // widths count characters, not bytes
      {"many    spaces", 60, true, "many\nspaces"},      // spaces at a break vanish
      {"", 100, true, ""},
  };
  for (const Case& c : cases) {
    const std::vector<TextRun> runs{{c.text, kInk, false}};
    const TextLayout layout = TextLayout::Build(runs, TextAlignH::Left, c.wrap, c.width, 20, FixedWidth);
    EXPECT_EQ(layout.Joined(), c.lines) << c.text << " in " << c.width;
    for (const TextLine& line : layout.lines) {
      // The width limit is checked only where wrapping is in force and the line still holds a
      // space, that is, where the layout chose to keep several words together.
      if (c.wrap && c.width > 0 && line.runs.size() == 1 && line.runs[0].text.find(' ') != std::string::npos) {
        EXPECT_LE(line.width, c.width) << c.text;
      }
    }
  }
}

TEST(TextLayout, RichRunsKeepTheirLookAcrossLinesAndAlign) {
  const auto runs = RichText::Parse("tap <b>to</b> <color=#ff0000>mix now</color>", kInk);
  const TextLayout layout = TextLayout::Build(runs, TextAlignH::Right, true, 110, 20, FixedWidth);
  // Must stop the test on failure, since the lines are indexed below. The coloured run "mix now"
  // is cut at the break, and both halves have to stay red.
  ASSERT_EQ(layout.Joined(), "tap to mix\nnow");
  const TextLine& first = layout.lines[0];
  ASSERT_EQ(first.runs.size(), 4u);  // "tap ", "to", " ", "mix"
  EXPECT_TRUE(first.runs[1].bold);
  EXPECT_EQ(first.runs[3].color, kRed);
  // The bold "to" counts 12 a character. The sum is 104, so the line starts at x = 6 in the box of
  // 110; adding " now" would make it 144, which is why the break falls there.
  EXPECT_EQ(first.width, 40 + 24 + 10 + 30);
  EXPECT_FLOAT_EQ(first.runs[0].x, 110 - first.width);  // right aligned in the box
  const TextLine& second = layout.lines[1];
  EXPECT_EQ(second.runs[0].color, kRed);
  EXPECT_FLOAT_EQ(second.runs[0].x, 80);
  EXPECT_FLOAT_EQ(second.y, 20);
  EXPECT_FLOAT_EQ(layout.height, 40);

  // The same runs centred: "now" is 30 wide, so it starts at (110 - 30) / 2 = 40.
  const TextLayout centred = TextLayout::Build(runs, TextAlignH::Center, true, 110, 20, FixedWidth);
  EXPECT_FLOAT_EQ(centred.lines[1].runs[0].x, 40);
}

TEST(TextRenderer, RendersOnlyWhenTheTextOrLookChanges) {
  if (!TextRenderer::FontsAvailable()) GTEST_SKIP() << "no fonts installed";
  OffscreenDisplay display;
  SteppedScene s;
  RenderSystem& render = s.scene().System<RenderSystem>();
  TextRenderer text;
  TextStyle style{.size = 60};
  const Rect box{100, 100, 600, 200};
  for (int i = 0; i < 10; ++i) text.Draw(render, "Orange juice", style, box, 0.1f * static_cast<float>(i));
  EXPECT_EQ(text.renderCount(), 1);  // alpha alone never re-renders
  text.Draw(render, "Orange juice!", style, box);
  EXPECT_EQ(text.renderCount(), 2);
  // The words and the layout stay the same here, yet a new colour still costs a render, unlike the
  // alpha argument above.
  style.color = kRed;
  text.Draw(render, "Orange juice!", style, box);
  EXPECT_EQ(text.renderCount(), 3);
  text.Draw(render, "Orange juice!", style, box);
  EXPECT_EQ(text.renderCount(), 3);
  text.Draw(render, "Orange juice!", style, {100, 100, 200, 200});  // a narrower box wraps again
  EXPECT_EQ(text.renderCount(), 4);
  EXPECT_GT(text.layout().lines.size(), 1u);
}

// Text fitted to its box asks for a font size of its own; the fonts kept open stay few, and a size closed
// meanwhile gives the same text when it is asked for again.
TEST(TextRenderer, FontsAtManySizesStayFewOpenAndReopenTheSame) {
  if (!TextRenderer::FontsAvailable()) GTEST_SKIP() << "no fonts installed";
  TextRenderer::ReleaseFonts();
  const TextStyle small{.size = 20, .wrap = false}, bold{.size = 20, .bold = true, .wrap = false};
  TextRenderer label;
  label.Prepare("Orange juice", small, 0);
  const PixelImage first = label.texture().ReadPixels();
  const float width = TextRenderer::MeasureWidth("Orange juice", small);
  const float boldWidth = TextRenderer::MeasureWidth("Orange juice", bold);
  for (int size = 21; size <= 80; ++size) {
    TextRenderer::MeasureWidth("Orange juice", TextStyle{.size = static_cast<float>(size), .bold = size % 2 == 0});
    EXPECT_LE(TextRenderer::openFontCount(), 16) << "at size " << size;
  }
  EXPECT_EQ(TextRenderer::MeasureWidth("Orange juice", small), width);
  EXPECT_EQ(TextRenderer::MeasureWidth("Orange juice", bold), boldWidth);
  TextRenderer again;
  again.Prepare("Orange juice", small, 0);
  const PixelImage second = again.texture().ReadPixels();
  EXPECT_EQ(second.width, first.width);
  EXPECT_EQ(second.height, first.height);
  EXPECT_TRUE(second.pixels == first.pixels);
}

// French sets a narrow no-break space (U+202F) before ? ! : and ;. A line never breaks there: not between
// words, and not when a word too wide for its box is cut between characters.
TEST(TextLayout, NeverBreaksAtANarrowNoBreakSpace) {
  struct Case {
    const char* text;
    float width;
    const char* lines;
  } cases[] = {
      {"Acheter ces fruits\xe2\x80\xaf?", 190, "Acheter ces\nfruits\xe2\x80\xaf?"},  // not "fruits" then "?"
      {"Essaie encore\xe2\x80\xaf!", 130, "Essaie\nencore\xe2\x80\xaf!"},
      {"abcd\xe2\x80\xaf!", 40, "abc\nd\xe2\x80\xaf!"},  // cut inside the word, the sign kept with its letter
      {"ab\xe2\x80\xaf?", 20, "a\nb\xe2\x80\xaf?"},      // the group stays whole, even wider than the box
  };
  for (const Case& c : cases) {
    const std::vector<TextRun> runs{{c.text, kInk, false}};
    const TextLayout layout = TextLayout::Build(runs, TextAlignH::Left, true, c.width, 20, FixedWidth);
    EXPECT_EQ(layout.Joined(), c.lines) << c.text << " in " << c.width;
  }
}

// Comfortaa has no U+202F: it is drawn from DejaVu, as narrow as a narrow space should be.
TEST(TextRenderer, TheNarrowNoBreakSpaceComesFromTheFallbackFont) {
  if (!TextRenderer::FontsAvailable()) GTEST_SKIP() << "no fonts installed";
  const TextStyle display{.size = 40}, fallback{.font = FontFace::Fallback, .size = 40};
  const float narrow = TextRenderer::MeasureWidth("\xe2\x80\xaf", display);
  EXPECT_GT(narrow, 2);
  EXPECT_EQ(narrow, TextRenderer::MeasureWidth("\xe2\x80\xaf", fallback));
  EXPECT_LT(narrow, TextRenderer::MeasureWidth("  ", display));
}

TEST(TextRenderer, DrawsTextInItsBoxAndFallsBackForMissingGlyphs) {
  if (!TextRenderer::FontsAvailable()) GTEST_SKIP() << "no fonts installed";
  OffscreenDisplay display;
  SteppedScene s;
  RenderSystem& render = s.scene().System<RenderSystem>();
  TextRenderer label;
  const TextStyle style{.size = 80, .color = kRed, .alignH = TextAlignH::Left, .alignV = TextAlignV::Top};
  render.AddOverlay(0, [&] { label.Draw(render, "Juice", style, {0, 1720, 1080, 200}); });
  render.DrawFrame();
  const PixelImage p = render.ReadFrame();
  int top = 0, bottom = 0;  // output rows 0..100 are the top box; rows below must stay clear
  // The box covers logical y 1720 to 1920, which is output rows 0 to 99. The tolerance of 0.25
  // counts the solid parts of the glyphs and leaves out edge pixels blended far towards the
  // background.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (Near(p.GetPixel(x, y), kRed, 0.25f)) (y < 100 ? top : bottom) += 1;
  EXPECT_GT(top, 200);
  EXPECT_EQ(bottom, 0);

  // U+2713 (check mark) is not in Comfortaa: the display face measures it exactly as DejaVu does.
  const TextStyle displayFace{.size = 40}, fallback{.font = FontFace::Fallback, .size = 40};
  // The two faces must measure ordinary letters differently, or the equal widths of the check mark
  // below would prove nothing. The check against 10 rules out that both are equal only because
  // nothing was measured.
  EXPECT_NE(TextRenderer::MeasureWidth("Mix", displayFace), TextRenderer::MeasureWidth("Mix", fallback));
  EXPECT_GT(TextRenderer::MeasureWidth("\xe2\x9c\x93", displayFace), 10);
  EXPECT_EQ(TextRenderer::MeasureWidth("\xe2\x9c\x93", displayFace), TextRenderer::MeasureWidth("\xe2\x9c\x93", fallback));
}

// A corrupt font file in the assets costs only that font: each falls back to the next that opens (the system's
// copy, else the other family), with one warning naming the broken file.
TEST(TextRenderer, ACorruptFontFallsBackPerFont) {
  if (!TextRenderer::FontsAvailable()) GTEST_SKIP() << "no fonts installed";
  const std::filesystem::path root = TestDir("corrupt-fonts");
  // Lies inside the asset root made above, so the broken files are found under fonts/ there.
  const std::filesystem::path fonts = TestDir("corrupt-fonts/fonts");
  const std::string broken = WriteFile(fonts / "Comfortaa-Regular.ttf", "not a font at all");
  WriteFile(fonts / "DejaVuSans-Bold.ttf", std::string(4096, '\0'));
  // Fonts opened earlier in this process would otherwise still be in use, and the broken files
  // would never be tried.
  TextRenderer::ReleaseFonts();
  Resources::SetAssetRoot(root.string());
  {
    LogCapture log;
    TextRenderer label;
    // No display is open in this test: preparing the text alone has to yield a valid texture with
    // a real size.
    label.Prepare("Juice", TextStyle{.size = 40, .wrap = false}, 0);
    EXPECT_TRUE(label.texture().valid());
    EXPECT_GT(label.renderedSize().x, 20);
    TextRenderer bold;
    bold.Prepare("Juice", TextStyle{.font = FontFace::Fallback, .size = 40, .bold = true, .wrap = false}, 0);
    EXPECT_TRUE(bold.texture().valid());
    label.Prepare("Juice!", TextStyle{.size = 20, .wrap = false}, 0);  // another size does not try the broken file again
    EXPECT_TRUE(label.texture().valid());
    // Three texts are prepared but only two files are broken, so a third warning would mean that a
    // failed file was opened again for the new size.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.text();
    EXPECT_TRUE(log.Contains(broken)) << log.text();
  }
  Resources::SetAssetRoot("");
  // Drops the fonts opened under the temporary root, so that later tests in this process open
  // theirs afresh. No fixture display exists here to do it on destruction.
  TextRenderer::ReleaseFonts();
}

}  // namespace
}  // namespace jb::test
