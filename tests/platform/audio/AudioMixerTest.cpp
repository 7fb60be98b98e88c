// The mixer on its own: pitch by resampling, volume, mute, looping, the end of a clip, clamping.

#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <string>

#include "AudioTestKit.h"

namespace jb::test {
namespace {

// Output is interleaved stereo, hence two floats per frame. Mixing advances the voices, so
// successive calls on one mixer continue where the last one stopped.
std::vector<float> MixSeconds(AudioMixer& mixer, double seconds) {
  const auto frames = static_cast<int64_t>(seconds * AudioMixer::sampleRate);
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

// Play comes last because giving a voice a different clip stops it. The returned id lets a test
// change or query the voice later.
VoiceId Start(AudioMixer& mixer, std::shared_ptr<const AudioClip> clip, VoiceSettings settings = {}) {
  const VoiceId v = mixer.AddVoice();
  mixer.SetClip(v, std::move(clip));
  mixer.SetSettings(v, settings);
  mixer.Play(v);
  return v;
}

struct PitchCase {
  double clipHz;
  int clipRate;
  float pitch;
  double expectedHz;
};

// The expected frequency is clipHz times pitch and does not depend on clipRate: the mixer has to
// convert from the clip's rate to its own as well as apply the pitch.
class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, ResamplesToThePitchedFrequency) {
  const PitchCase c = GetParam();
  AudioMixer mixer;
  // Four seconds of 440 Hz are 1760 whole cycles, so a loop would join without a stray crossing.
  // At pitch 2, one second of output uses up two seconds of clip.
  Start(mixer, SineClip(c.clipHz, 4.0, c.clipRate), {.pitch = c.pitch, .loop = true});
  const std::vector<float> out = MixSeconds(mixer, 1.0);
  EXPECT_NEAR(Frequency(out), c.expectedHz, c.expectedHz * 0.01);
  // Dropping the first float shifts the data by one channel, so the stride of 2 in Frequency now
  // lands on the right-hand values.
  EXPECT_NEAR(Frequency(std::vector<float>(out.begin() + 1, out.end())), c.expectedHz, c.expectedHz * 0.01)
      << "right channel";
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPitch,
                         ::testing::Values(PitchCase{440, 48000, 1.0f, 440}, PitchCase{440, 48000, 2.0f, 880},
                                           PitchCase{440, 48000, 0.5f, 220}, PitchCase{440, 48000, 1.5f, 660},
                                           PitchCase{440, 22050, 1.0f, 440},  // the clip's own rate is honoured
                                           PitchCase{440, 44100, 2.0f, 880}),
                         [](const auto& param) {
                           const PitchCase& c = param.param;
                           // GoogleTest names may hold only letters, digits and underscores, so
                           // the pitch is written in tenths: 1.5 gives "Rate48000Pitch15Tenths".
                           return "Rate" + std::to_string(c.clipRate) + "Pitch" +
                                  std::to_string(static_cast<int>(c.pitch * 10)) + "Tenths";
                         });

TEST(Mixer, VolumeMuteAndMasterScaleTheOutput) {
  AudioMixer mixer;
  const VoiceId v = Start(mixer, SineClip(440, 1.0), {.volume = 0.5f, .loop = true});
  EXPECT_NEAR(Peak(MixSeconds(mixer, 0.1)), 0.5f, 0.01f);

  // Master volume multiplies the voice's own: 0.5 * 0.5 gives the 0.25 below.
  mixer.SetMasterVolume(0.5f);
  EXPECT_NEAR(Peak(MixSeconds(mixer, 0.1)), 0.25f, 0.01f);

  // SetSettings replaces the whole set, so volume and loop are repeated here; a field left out
  // goes back to its default. The next call relies on that to unmute.
  mixer.SetSettings(v, {.volume = 0.5f, .loop = true, .mute = true});
  const double before = mixer.Position(v);
  EXPECT_EQ(Peak(MixSeconds(mixer, 0.1)), 0.0f);
  EXPECT_NEAR(mixer.Position(v) - before, 0.1, 1e-6) << "a muted voice keeps running";

  mixer.SetSettings(v, {.volume = 7, .loop = true});
  mixer.SetMasterVolume(1);
  EXPECT_NEAR(Peak(MixSeconds(mixer, 0.1)), 1.0f, 0.01f) << "volume is taken within [0, 1]";
}

TEST(Mixer, SumsVoicesAndClampsTheResult) {
  AudioMixer mixer;
  Start(mixer, ConstantClip(0.3f, 48000));
  Start(mixer, ConstantClip(0.4f, 48000));
  std::vector<float> out = MixSeconds(mixer, 0.01);
  EXPECT_NEAR(out[10], 0.7f, 1e-6f);

  // The total is 0.3 + 0.4 + 0.9 - 0.1 = 1.5, clamped to 1. Clamping after each added voice would
  // give 1 and then 0.9, which is why a negative voice comes last.
  Start(mixer, ConstantClip(0.9f, 48000));
  Start(mixer, ConstantClip(-0.1f, 48000));  // the sum is clamped, not each voice
  out = MixSeconds(mixer, 0.01);
  EXPECT_EQ(out[10], 1.0f);
  EXPECT_EQ(out[11], 1.0f);
}

TEST(Mixer, StereoClipsKeepTheirChannels) {
  AudioMixer mixer;
  std::vector<float> lr;
  for (int i = 0; i < 100; ++i) lr.insert(lr.end(), {0.25f, -0.5f});
  Start(mixer, AudioClip::FromSamples("lr", lr, 2, 48000));
  const std::vector<float> out = MixSeconds(mixer, 0.001);
  // Floats 20 and 21 are the left and right values of output frame 10. The clip's rate equals the
  // output rate at pitch 1, so values arrive without interpolation between different samples.
  EXPECT_FLOAT_EQ(out[20], 0.25f);
  EXPECT_FLOAT_EQ(out[21], -0.5f);
}

TEST(Mixer, ANonLoopingVoiceEndsExactlyAtTheEndOfItsClip) {
  AudioMixer mixer;
  const VoiceId v = Start(mixer, ConstantClip(0.5f, 1000));
  std::vector<float> out(2 * 2000);
  // Stops one frame short of the 1000-frame clip. The next call overwrites the buffer from its
  // start, so the clip's last frame lands in out[0] and silence follows from out[2].
  mixer.Mix(out.data(), 999);
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.Mix(out.data(), 1001);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.Position(v), 0.0) << "rewound";
  EXPECT_FLOAT_EQ(out[2 * 0], 0.5f);
  EXPECT_EQ(out[2 * 1], 0.0f) << "silent after its last frame";
  // 1001 frames fill 2002 floats, so this range covers everything the second call wrote after the
  // clip's last frame.
  EXPECT_EQ(Peak(out, 2, 2002), 0.0f);

  // At pitch 2 the same clip lasts half as many frames.
  mixer.SetSettings(v, {.pitch = 2});
  // The finished voice was rewound, so Play starts from the beginning: 1000 clip frames at pitch 2
  // last 500 output frames, and the voice must survive 499 of them.
  mixer.Play(v);
  mixer.Mix(out.data(), 499);
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.Mix(out.data(), 1);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(Mixer, ALoopingVoiceWrapsAroundWithoutAGap) {
  AudioMixer mixer;
  std::vector<float> ramp(100);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100.0f;
  const VoiceId v = Start(mixer, AudioClip::FromSamples("ramp", ramp, 1, 48000), {.loop = true});
  std::vector<float> out(2 * 250);
  mixer.Mix(out.data(), 250);
  EXPECT_TRUE(mixer.IsPlaying(v));
  // Each ramp value tells which clip frame was read. Output frame 99 is the last of the first
  // pass, frame 100 is clip frame 0 again, and frame 249 is clip frame 49 of the third pass. After
  // 250 frames the position is therefore 50 frames in.
  EXPECT_FLOAT_EQ(out[2 * 99], 0.99f);
  EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 249], 0.49f);
  EXPECT_NEAR(mixer.Position(v), 50.0 / 48000, 1e-9);
}

// A held voice does not advance but still counts as playing, so it is neither ended nor rewound by
// a bad pitch.
TEST(Mixer, NegativeOrNaNPitchHoldsTheVoiceInsteadOfReadingOutsideTheClip) {
  for (float pitch : {-1.0f, std::nanf("")}) {
    AudioMixer mixer;
    const VoiceId v = Start(mixer, SineClip(440, 0.1), {.pitch = pitch});
    MixSeconds(mixer, 0.05);
    EXPECT_EQ(mixer.Position(v), 0.0);
    EXPECT_TRUE(mixer.IsPlaying(v));
  }
}

TEST(Mixer, ChangingTheClipStopsAndRewinds) {
  AudioMixer mixer;
  auto clip = SineClip(440, 1.0);
  const VoiceId v = Start(mixer, clip);
  MixSeconds(mixer, 0.1);
  // Passing the same shared clip must not interrupt the sound; only a different clip resets the
  // voice.
  mixer.SetClip(v, clip);
  EXPECT_TRUE(mixer.IsPlaying(v)) << "the same clip again changes nothing";
  mixer.SetClip(v, SineClip(220, 1.0));
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.Position(v), 0.0);
}

}  // namespace
}  // namespace jb::test
