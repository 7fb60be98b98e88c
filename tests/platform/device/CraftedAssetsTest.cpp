// Crafted asset files, one of each kind a decoder, a cap or the asset folder's guard refuses: the game still
// starts, says so in exactly one warning naming the file and what it uses instead, and (for art on the first
// screen) draws the magenta checker in its place. Each file is made here, a few bytes where the fault allows.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/PixelImage.h"
#include "platform/render/SvgBounds.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = Read(file);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << file;
  text.replace(at, from.size(), to);
  Write(file, text);
}

void BigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void LittleEndian(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? static_cast<char>((v >> (8 * i)) & 0xFF) : '\0');
}

// ---- PNG: chunks with their checksums, pixels in one stored (uncompressed) deflate block ----------------

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string Chunk(const std::string& type, const std::string& data, bool damaged = false) {
  std::string out;
  BigEndian(out, static_cast<uint32_t>(data.size()));
  out += type + data;
  BigEndian(out, Crc32(type + data) ^ (damaged ? 1u : 0u));
  return out;
}

// A width x height RGBA PNG of red pixels; `text` chunk damaged when asked.
std::string Png(uint32_t width, uint32_t height, bool damagedText) {
  std::string header;
  BigEndian(header, width);
  BigEndian(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string raw;
  for (uint32_t y = 0; y < height && width <= 64; ++y) {
    raw.push_back('\0');
    for (uint32_t x = 0; x < width; ++x) raw += std::string("\xFF\x00\x00\xFF", 4);
  }
  std::string zlib = "\x78\x01";
  zlib.push_back('\x01');
  LittleEndian(zlib, raw.size(), 2);
  LittleEndian(zlib, ~raw.size() & 0xFFFF, 2);
  zlib += raw;
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  BigEndian(zlib, b << 16 | a);
  return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header) + Chunk("tEXt", std::string("Title\0juice", 11), damagedText) +
         Chunk("IDAT", zlib) + Chunk("IEND", "");
}

// ---- OGG: Vorbis headers in Ogg pages, with a codebook no decoder should allocate ------------------------

uint32_t OggCrc(const std::string& page) {
  uint32_t crc = 0;
  for (unsigned char byte : page) {
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

std::string OggPage(const std::vector<std::string>& packets, uint32_t sequence, bool first) {
  std::string lacing;
  std::string body;
  for (const std::string& p : packets) {
    size_t left = p.size();
    for (; left >= 255; left -= 255) lacing.push_back('\xFF');
    lacing.push_back(static_cast<char>(left));
    body += p;
  }
  std::string page = "OggS";
  page.push_back('\0');
  page.push_back(first ? '\x02' : '\0');
  LittleEndian(page, 0, 8);           // granule position
  LittleEndian(page, 0x6A756963, 4);  // serial number
  LittleEndian(page, sequence, 4);
  LittleEndian(page, 0, 4);  // the checksum, filled in below
  page.push_back(static_cast<char>(lacing.size()));
  page += lacing + body;
  const uint32_t crc = OggCrc(page);
  for (int i = 0; i < 4; ++i) page[22 + static_cast<size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return page;
}

// A mono 8 kHz stream whose one codebook claims 65535 dimensions of 16 million entries.
std::string OggWithDamagedCodebook() {
  std::string id = "\x01vorbis";
  LittleEndian(id, 0, 4);
  id.push_back('\x01');
  LittleEndian(id, 8000, 4);
  LittleEndian(id, 0, 12);
  id += "\xB8\x01";
  std::string comment = "\x03vorbis";
  LittleEndian(comment, 0, 8);
  comment.push_back('\x01');
  std::string setup = "\x05vorbis";
  setup.push_back('\0');                     // one codebook
  setup += "BCV";                            // its sync pattern, as the bit reader sees it
  LittleEndian(setup, 0xFFFF, 2);            // dimensions
  LittleEndian(setup, 0xFFFFFF, 3);          // entries
  setup += std::string(8, '\0');
  return OggPage({id}, 0, true) + OggPage({comment, setup}, 1, false);
}

// An 8-bit mono WAV of silence lasting `seconds` at 1000 Hz.
std::string Wav(double seconds) {
  const auto frames = static_cast<uint32_t>(seconds * 1000);
  std::string b = "RIFF";
  LittleEndian(b, 36 + frames, 4);
  b += "WAVEfmt ";
  LittleEndian(b, 16, 4);
  LittleEndian(b, 1, 2);
  LittleEndian(b, 1, 2);
  LittleEndian(b, 1000, 4);
  LittleEndian(b, 1000, 4);
  LittleEndian(b, 1, 2);
  LittleEndian(b, 8, 2);
  b += "data";
  LittleEndian(b, frames, 4);
  b += std::string(frames, '\x80');
  return b;
}

const char* const kSvgOpen = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">";

std::string Svg(const std::string& inside) { return kSvgOpen + inside + "</svg>"; }

std::string Repeat(const std::string& part, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += part;
  return out;
}

// ---- The table -------------------------------------------------------------------------------------------

// The gift box is drawn in the middle of a new player's first screen; the first fruit's art is read when the
// scene is built; the music is made as the menu starts.
constexpr const char* kOnScreenArt = "art/gift_box.svg";
constexpr const char* kFruitArtFrom = "\"art/fruit_apple_red.svg\"";

struct Crafted {
  const char* label;
  const char* file;      // named in the one warning
  const char* fallback;  // what the warning says is used instead
  std::function<void(const fs::path& root, const fs::path& outside)> make;
  bool checkerOnScreen = false;
};

void UseAsMusic(const fs::path& root, const std::string& file) {
  Replace(root / "content/sounds.json", "\"tempo\": 112,", "\"file\": \"" + file + "\", \"tempo\": 112,");
}

void UseAsFruitArt(const fs::path& root, const std::string& file) {
  Replace(root / "content/fruits.json", kFruitArtFrom, "\"" + file + "\"");
}

const Crafted kCrafted[] = {
    {"SvgWithTinyDashes", kOnScreenArt, "checker",
     [](const fs::path& root, const fs::path&) {
       Write(root / kOnScreenArt, Svg("<path d=\"M0 0 L100 100 L0 100 Z\" stroke=\"#000\" stroke-dasharray=\"0.001\"/>"));
     },
     true},
    {"SvgOfTooManyElements", kOnScreenArt, "checker",
     [](const fs::path& root, const fs::path&) {
       Write(root / kOnScreenArt, Svg(Repeat("<g/>", SvgBounds::kMaxElements + 1)));
     },
     true},
    {"SvgOfTooManyGradientStops", kOnScreenArt, "checker",
     [](const fs::path& root, const fs::path&) {
       Write(root / kOnScreenArt, Svg("<linearGradient id=\"g\">" + Repeat("<stop offset=\"0\"/>", SvgBounds::kMaxGradientStops + 1) +
                                      "</linearGradient>"));
     },
     true},
    {"SvgGradientOfOneStop", kOnScreenArt, "checker",
     [](const fs::path& root, const fs::path&) {
       Write(root / kOnScreenArt, Svg("<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/>"
                                      "</linearGradient><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/>"));
     },
     true},
    {"SvgPastTheSizeCap", kOnScreenArt, "checker",
     [](const fs::path& root, const fs::path&) {
       Write(root / kOnScreenArt, Svg("<!--" + std::string(SvgBounds::kMaxBytes, ' ') + "-->"));
     },
     true},
    {"SvgLinkedFromOutsideTheFolder", kOnScreenArt, "checker",
     [](const fs::path& root, const fs::path& outside) {
       Write(outside / "elsewhere.svg", Svg("<rect width=\"100\" height=\"100\" fill=\"#0f0\"/>"));
       fs::remove(root / kOnScreenArt);
       fs::create_symlink(outside / "elsewhere.svg", root / kOnScreenArt);
     },
     true},
    {"PngWithABrokenChunk", "art/crafted.png", "checker",
     [](const fs::path& root, const fs::path&) {
       Write(root / "art/crafted.png", Png(2, 2, /*damagedText=*/true));
       UseAsFruitArt(root, "art/crafted.png");
     }},
    {"PngWiderThanArtMayBe", "art/crafted.png", "checker",
     [](const fs::path& root, const fs::path&) {
       Write(root / "art/crafted.png", Png(5000, 1, false));
       UseAsFruitArt(root, "art/crafted.png");
     }},
    {"OggWithADamagedCodebook", "sounds/crafted.ogg", "synthesised",
     [](const fs::path& root, const fs::path&) {
       Write(root / "sounds/crafted.ogg", OggWithDamagedCodebook());
       UseAsMusic(root, "sounds/crafted.ogg");
     }},
    {"OggPastTheSizeCap", "sounds/crafted.ogg", "synthesised",
     [](const fs::path& root, const fs::path&) {
       Write(root / "sounds/crafted.ogg", "OggS" + std::string(AudioClip::kMaxFileBytes, '\0'));
       UseAsMusic(root, "sounds/crafted.ogg");
     }},
    {"WavPastTheLengthCap", "sounds/crafted.wav", "synthesised",
     [](const fs::path& root, const fs::path&) {
       Write(root / "sounds/crafted.wav", Wav(AudioClip::kMaxSeconds + 1));
       UseAsMusic(root, "sounds/crafted.wav");
     }},
    {"SoundLinkedFromOutsideTheFolder", "sounds/crafted.wav", "synthesised",
     [](const fs::path& root, const fs::path& outside) {
       Write(outside / "elsewhere.wav", Wav(0.1));
       fs::create_directories(root / "sounds");
       fs::create_symlink(outside / "elsewhere.wav", root / "sounds/crafted.wav");
       UseAsMusic(root, "sounds/crafted.wav");
     }},
};

void PrintTo(const Crafted& c, std::ostream* out) { *out << c.label; }

class CraftedAsset : public ::testing::TestWithParam<Crafted> {};

int MagentaPixels(const PixelImage& shot) {
  int n = 0;
  for (uint32_t p : shot.pixels)
    if ((p >> 24) > 240 && ((p >> 16) & 0xFF) < 20 && ((p >> 8) & 0xFF) > 240) ++n;
  return n;
}

TEST_P(CraftedAsset, StartsTheGameWithOneWarningAndTheFallback) {
  const Crafted& c = GetParam();
  test::TempFolder folder;
  const fs::path root = folder.path() / "assets", outside = folder.path() / "outside";
  fs::copy(JUICEBAR_SOURCE_ASSETS, root, fs::copy_options::recursive);
  fs::create_directories(outside);
  c.make(root, outside);

  const std::string shot = (folder.path() / "shot.png").string();
  std::vector<std::string> args = {"juicebar", "--headless", "--frames", "30", "--seed", "1", "--assets",
                                   root.string(), "--data-dir", (folder.path() / "data").string(), "--screenshot", shot};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  LogCapture log;
  EXPECT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data()), 0) << log.text();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.text();
  EXPECT_TRUE(log.Contains(c.file)) << log.text();
  EXPECT_TRUE(log.Contains(c.fallback)) << log.text();
  const std::optional<PixelImage> frame = PixelImage::LoadFile(shot);
  ASSERT_TRUE(frame) << "the game drew its first screen";
  if (c.checkerOnScreen) EXPECT_GT(MagentaPixels(*frame), 1000) << "the checker stands in for " << c.file;
  else EXPECT_EQ(MagentaPixels(*frame), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, CraftedAsset, ::testing::ValuesIn(kCrafted),
                         [](const auto& param) { return std::string(param.param.label); });

// The shipped assets start without a warning, so each case's one warning is the crafted file's.
TEST(CraftedAssetBaseline, TheShippedAssetsStartWithoutAWarning) {
  test::TempFolder folder;
  std::vector<std::string> args = {"juicebar", "--headless", "--frames", "30", "--assets", JUICEBAR_SOURCE_ASSETS,
                                   "--data-dir", (folder.path() / "data").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  LogCapture log;
  EXPECT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data()), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
}

}  // namespace
}  // namespace jb
