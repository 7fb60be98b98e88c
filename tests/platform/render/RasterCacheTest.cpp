#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RasterCache.h"
#include "platform/render/Texture.h"
#include "RenderFixture.h"

namespace jb::test {
namespace {

namespace fs = std::filesystem;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

// A cache folder of the test's own, with one square of art beside it; each "start" below is a fresh texture
// cache in the process, as a new run of the game has, reading the same cache folder.
class RasterCacheTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = TestDir("raster-cache");
    fs::remove_all(dir_ / "cache");
    RasterCache::SetFolder((dir_ / "cache").string());
    art_ = SquareSvg(dir_, "square", "#ff0000", 40);
  }
  void TearDown() override {
    Texture::ClearCache();
    RasterCache::SetFolder("");
  }

  // One start: the art drawn at 40 x 40, its pixels read back.
  PixelImage Start() {
    Texture::ClearCache();
    return Texture::Load(art_).ReadPixels(40, 40);
  }
  std::string CacheFile() const { return RasterCache::FileFor(art_, 40, 40); }

  OffscreenDisplay display_;
  fs::path dir_;
  std::string art_;
};

TEST_F(RasterCacheTest, ASecondStartReadsTheArtItRasterisedBefore) {
  const PixelImage first = Start();
  EXPECT_EQ(RasterCache::counts().absent, 1);
  EXPECT_EQ(RasterCache::counts().written, 1);
  ASSERT_TRUE(fs::exists(CacheFile()));
  // 48 bytes of header, then the pixels.
  EXPECT_EQ(fs::file_size(CacheFile()), 48u + 40u * 40u * 4u);

  const PixelImage second = Start();
  EXPECT_EQ(RasterCache::counts().hits, 1);
  EXPECT_EQ(RasterCache::counts().written, 1);
  ASSERT_EQ(second.width, 40);
  ASSERT_EQ(second.height, 40);
  EXPECT_EQ(second.pixels, first.pixels);
  EXPECT_TRUE(Near(second.GetPixel(20, 20), kRed));
  // Nothing is left under a temporary name.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ / "cache")) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(RasterCacheTest, AStaleTruncatedOrForeignFileIsRasterisedAgainAndRewritten) {
  struct Case {
    const char* name;
    std::function<void(RasterCacheTest&)> spoil;
    Color shown;
  } cases[] = {
      {"stale: the art changed since",
       [](RasterCacheTest& t) { t.art_ = SquareSvg(t.dir_, "square", "#00ff00", 40); }, kGreen},
      {"truncated: cut in the pixels",
       [](RasterCacheTest& t) { fs::resize_file(t.CacheFile(), 48 + 40 * 4 * 10); }, kRed},
      {"truncated: cut in the header", [](RasterCacheTest& t) { fs::resize_file(t.CacheFile(), 20); }, kRed},
      {"foreign: another program's file",
       [](RasterCacheTest& t) { WriteFile(t.CacheFile(), std::string(48 + 40 * 40 * 4, 'x')); }, kRed},
      {"damaged: a pixel changed under its checksum",
       [](RasterCacheTest& t) {
         std::fstream f(t.CacheFile(), std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(48 + 4 * 800);
         f.put('\x42');
       },
       kRed},
      {"foreign: longer than its pixels",
       [](RasterCacheTest& t) { std::ofstream(t.CacheFile(), std::ios::app | std::ios::binary) << "more"; }, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SquareSvg(dir_, "square", "#ff0000", 40);
    art_ = (dir_ / "square.svg").string();
    fs::remove_all(dir_ / "cache");
    RasterCache::SetFolder((dir_ / "cache").string());
    Start();  // the cache written
    ASSERT_EQ(RasterCache::counts().written, 1);
    c.spoil(*this);

    const PixelImage again = Start();
    EXPECT_EQ(RasterCache::counts().refused, 1);
    EXPECT_EQ(RasterCache::counts().hits, 0);
    EXPECT_EQ(RasterCache::counts().written, 2);
    ASSERT_EQ(again.width, 40);
    EXPECT_TRUE(Near(again.GetPixel(20, 20), c.shown));

    // The rewritten file serves the next start.
    const PixelImage next = Start();
    EXPECT_EQ(RasterCache::counts().hits, 1);
    EXPECT_EQ(next.pixels, again.pixels);
  }
}

TEST_F(RasterCacheTest, TheFirstWriteOfAStartClearsLeftoversAndAnOvergrownFolder) {
  const fs::path folder = dir_ / "cache";
  fs::create_directories(folder);
  const std::string leftover = RasterCache::FileFor(art_, 90, 90) + ".tmp12345";
  WriteFile(leftover, "half a file");
  Start();
  EXPECT_FALSE(fs::exists(leftover)) << "a crash mid-write leaves nothing for good";
  Texture::Load(art_).ReadPixels(16, 16);
  ASSERT_EQ(RasterCache::counts().written, 2);

  // The next start finds more than its bound: everything goes, and what it draws is written afresh.
  RasterCache::SetFolder(folder.string(), 40 * 40 * 4);
  Texture::ClearCache();
  Texture::Load(art_).ReadPixels(24, 24);
  EXPECT_EQ(RasterCache::counts().written, 1);
  EXPECT_FALSE(fs::exists(RasterCache::FileFor(art_, 40, 40)));
  EXPECT_FALSE(fs::exists(RasterCache::FileFor(art_, 16, 16)));
  EXPECT_TRUE(fs::exists(RasterCache::FileFor(art_, 24, 24)));
}

TEST_F(RasterCacheTest, EachSizeHasAFileOfItsOwnAndAnUnwritableFolderOnlyWarns) {
  Texture::ClearCache();
  const Texture t = Texture::Load(art_);
  EXPECT_TRUE(Near(t.ReadPixels(40, 40).GetPixel(5, 5), kRed));
  EXPECT_TRUE(Near(t.ReadPixels(16, 16).GetPixel(5, 5), kRed));
  EXPECT_NE(RasterCache::FileFor(art_, 40, 40), RasterCache::FileFor(art_, 16, 16));
  EXPECT_EQ(RasterCache::counts().written, 2);

  // A file where the folder should be: nothing can be written, the art is still drawn.
  const fs::path blocked = dir_ / "blocked";
  fs::remove_all(blocked);
  WriteFile(blocked, "not a folder");
  RasterCache::SetFolder((blocked / "cache").string());
  LogCapture log;
  EXPECT_TRUE(Near(Start().GetPixel(20, 20), kRed));
  EXPECT_TRUE(Near(Start().GetPixel(20, 20), kRed));
  EXPECT_EQ(RasterCache::counts().written, 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("raster cache"));
}

}  // namespace
}  // namespace jb::test
