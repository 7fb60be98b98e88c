#pragma once
// Helpers for the render tests: an offscreen 540 x 960 display, small SVG files, pixel counting.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Display.h"
#include "platform/render/PixelImage.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"

namespace jb::test {

// Opens the software renderer into a 540 x 960 surface for the test's lifetime (the headless display).
class OffscreenDisplay {
 public:
  explicit OffscreenDisplay(int width = 540, int height = 960) {
    std::string error;
    opened_ = Display::OpenOffscreen(width, height, error);
    EXPECT_TRUE(opened_) << error;
  }
  ~OffscreenDisplay() {
    Texture::ClearCache();
    TextRenderer::ReleaseFonts();
    Display::Close();
  }
  OffscreenDisplay(const OffscreenDisplay&) = delete;
  OffscreenDisplay& operator=(const OffscreenDisplay&) = delete;

 private:
  bool opened_ = false;
};

// A folder of the running test's own: ctest runs tests in parallel processes, so two tests writing the same
// file would read each other's half-written pictures.
inline std::filesystem::path TestDir(const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "shared";
  for (char& c : owner)
    if (c == '/') c = '_';
  auto dir = std::filesystem::path(JUICEBAR_TEST_BINARY_DIR) / "render" / owner / name;
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path.string();
}

// A square SVG filled with one colour, natural size `side` pixels.
inline std::string SquareSvg(const std::filesystem::path& dir, const std::string& name, const std::string& fill,
                             int side = 100) {
  const std::string s = std::to_string(side);
  return WriteFile(dir / (name + ".svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='" + s + "' height='" + s +
                                              "' viewBox='0 0 " + s + " " + s + "'><rect width='" + s + "' height='" +
                                              s + "' fill='" + fill + "'/></svg>");
}

inline bool Near(Color a, Color b, float tolerance = 0.06f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance &&
         std::fabs(a.a - b.a) <= tolerance;
}

inline int CountDifferent(const PixelImage& image, Color background) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (!Near(image.GetPixel(x, y), background, 0.02f)) ++n;
  return n;
}

}  // namespace jb::test
