// Loading clips: WAV files written here load back; missing or broken files warn and give no clip.

#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace jb::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class ClipFiles : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests don't share files. A parameterised test's
  // name contains a slash, which makes dir_ a nested path, so create_directories is needed here.
  // Removing the folder first clears anything left by a run that ended before its destructor.
  ClipFiles() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("juicebar-audio-" + std::string(info->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ClipFiles() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& file) const { return (dir_ / file).string(); }

  void WriteBytes(const std::string& file, const std::string& bytes) const {
    // Binary mode stops line-ending translation from altering the sample bytes. The stream is a
    // temporary, so it is flushed and closed at the end of this statement and the file is complete
    // before a loader opens it.
    std::ofstream(PathOf(file), std::ios::binary) << bytes;
  }

  // A 16-bit PCM WAV, little-endian as the format requires.
  void WriteWav16(const std::string& file, const std::vector<int16_t>& samples, int channels, int rate) const {
    std::string b;
    // Emits the lowest byte first whatever the host's byte order: 22050 is 0x5622 and becomes 22
    // 56 00 00.
    auto u32 = [&b](uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // Takes a 32-bit value so callers can pass sums without a cast; only the low 16 bits are
    // written.
    auto u16 = [&b](uint32_t v) {
      for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // samples counts values across all channels, not frames: 2205 stereo frames are 4410 values
    // and 8820 bytes.
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto ch = static_cast<uint32_t>(channels), hz = static_cast<uint32_t>(rate);
    b += "RIFF";
    // The RIFF size leaves out its own 8-byte header. The 36 is 4 bytes for "WAVE", 24 for the
    // whole fmt chunk and 8 for the data chunk's header, so 8820 data bytes give 8856.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(ch);
    u32(hz);
    // Bytes per second: 22050 Hz in 16-bit stereo gives 88200. The next field is the size of one
    // frame, here 4 bytes.
    u32(hz * ch * 2);
    u16(ch * 2);
    u16(16);
    b += "data";
    u32(dataBytes);
    // The cast keeps the two's complement bits, so -32768 is written as 0x8000.
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    WriteBytes(file, b);
  }

  fs::path dir_;
};

TEST_F(ClipFiles, A16BitPcmWavLoadsBackAsFloat) {
  std::vector<int16_t> samples;
  for (int i = 0; i < 2205; ++i) samples.insert(samples.end(), {16384, -32768});  // 0.1 s of stereo
  WriteWav16("chop.wav", samples, 2, 22050);

  const auto clip = AudioClip::LoadWav(PathOf("chop.wav"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "chop");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->frames(), 2205);
  EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);
  // Index 100 is the left value of frame 50 and 101 the right one, so swapped channels would show.
  // 16-bit values are scaled by 32768: 16384 becomes 0.5 and -32768 becomes -1.
  EXPECT_NEAR(clip->samples()[100], 0.5f, 1e-4f);
  EXPECT_NEAR(clip->samples()[101], -1.0f, 1e-4f);
}

TEST_F(ClipFiles, AMonoWavStaysMono) {
  // -8192 / 32768 is the -0.25 expected below; with one channel, 480 values are also 480 frames.
  WriteWav16("blip.wav", std::vector<int16_t>(480, -8192), 1, 48000);
  const auto clip = AudioClip::LoadWav(PathOf("blip.wav"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frames(), 480);
  EXPECT_NEAR(clip->samples()[7], -0.25f, 1e-4f);
}

// One broken or absent file. The label becomes the test's name suffix, and ogg chooses which
// loader is tried.
struct BadFile {
  const char* label;
  const char* file;
  const char* bytes;  // null: the file is not written at all
  bool ogg;
};

class ClipFilesBad : public ClipFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ClipFilesBad, WarnNamingTheFileAndGiveNoClip) {
  const BadFile c = GetParam();
  if (c.bytes) WriteBytes(c.file, c.bytes);
  // Capture starts after the file is written, so the single warning counted below comes from the
  // loader.
  LogCapture log;
  const auto clip = c.ogg ? AudioClip::LoadOgg(PathOf(c.file)) : AudioClip::LoadWav(PathOf(c.file));
  EXPECT_EQ(clip, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
  EXPECT_TRUE(log.Contains(c.file)) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipFilesBad,
    ::testing::Values(BadFile{"MissingWav", "missing.wav", nullptr, false},
                      BadFile{"GarbageWav", "garbage.wav", "this is not a wave file at all", false},
                      BadFile{"TruncatedWav", "cut.wav", "RIFF\x24\x00\x00\x00WAVEfmt ", false},
                      BadFile{"MissingOgg", "missing.ogg", nullptr, true},
                      BadFile{"GarbageOgg", "garbage.ogg", "OggS but nothing that follows is vorbis", true}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(AudioClipFromSamples, RefusesShapesTheMixerCannotPlay) {
  struct Case {
    std::vector<float> samples;
    int channels;
    int rate;
  };
  // In order: three values that don't divide into stereo frames, three channels, no channels, and
  // a rate of zero. The other fields of each case are acceptable, so each one fails for a single
  // reason.
  const Case cases[] = {{{0, 0, 0}, 2, 48000}, {{0, 0}, 3, 48000}, {{0, 0}, 0, 48000}, {{0, 0}, 1, 0}};
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples("bad", c.samples, c.channels, c.rate), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
  }
  // A NaN value does not get the clip refused, unlike the shapes above. Four values in two
  // channels make two frames.
  const auto clip = AudioClip::FromSamples("ok", std::vector<float>{0.5f, std::nanf(""), 0, 0}, 2, 24000);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frames(), 2);
  EXPECT_EQ(clip->samples()[1], 0.0f) << "NaN samples are silenced";
  EXPECT_NEAR(clip->length(), 2.0f / 24000, 1e-9f);
}

}  // namespace
}  // namespace jb::test
