// The synthesiser: sound definitions and note patterns become clips of the right length and pitch.

#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <algorithm>
#include <string>

#include "AudioTestKit.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace jb::test {
namespace {

// Cuts out the part of a clip between two times in seconds. It counts one sample per frame, so the
// clip must be mono, and "to" must not lie beyond its end. At 48000 Hz, 0.05 to 0.45 gives samples
// 2400 up to 21600.
std::vector<float> Range(const AudioClip& clip, double from, double to) {
  const auto a = static_cast<size_t>(from * clip.sampleRate()), b = static_cast<size_t>(to * clip.sampleRate());
  return {clip.samples().begin() + static_cast<long>(a), clip.samples().begin() + static_cast<long>(b)};
}

struct WaveCase {
  Wave wave;
  float frequency;
};

std::string WaveCaseName(const ::testing::TestParamInfo<WaveCase>& info) {
  // Indexed by the enum's value, so this list must keep the order of Wave. The frequency loses its
  // fraction: Saw at 523.25 is named "Saw523Hz".
  static const char* const kWaves[] = {"Sine", "Square", "Triangle", "Saw", "Noise"};
  return kWaves[static_cast<int>(info.param.wave)] + std::to_string(static_cast<int>(info.param.frequency)) + "Hz";
}

class SynthWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(SynthWave, HasTheDurationAsLengthAndThePitchAsked) {
  const WaveCase c = GetParam();
  const auto clip = Synth::Render(SoundDef{.wave = c.wave, .duration = 0.5f, .frequency = c.frequency});
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->sampleRate(), 48000);
  EXPECT_EQ(clip->frames(), 24000);
  // Skips the first and last 50 ms, where the envelope may be rising or fading. The stride is 1
  // because the clip is mono, and over 0.4 s each crossing is worth 2.5 Hz.
  EXPECT_NEAR(Frequency(Range(*clip, 0.05, 0.45), 1), c.frequency, c.frequency * 0.02);
  EXPECT_LE(Peak(clip->samples()), 1.0f);
  EXPECT_GT(Peak(clip->samples()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Waves, SynthWave,
                         ::testing::Values(WaveCase{Wave::Sine, 440}, WaveCase{Wave::Square, 220},
                                           WaveCase{Wave::Triangle, 330}, WaveCase{Wave::Saw, 523.25f},
                                           WaveCase{Wave::Sine, 1000}),
                         WaveCaseName);

// The release lies inside the duration: attack until 0.1 s, decay until 0.2, sustain until 0.8,
// then the fade to 1.0. The windows below sample each stage, and at 200 Hz even the 20 ms one
// holds four cycles, enough for its peak to follow the envelope.
TEST(Synth, TheEnvelopeRisesHoldsTheSustainLevelAndFadesOutAtTheEnd) {
  const auto clip = Synth::Render(SoundDef{
      .attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f, .duration = 1.0f, .frequency = 200});
  ASSERT_NE(clip, nullptr);
  EXPECT_LT(Peak(Range(*clip, 0.0, 0.02)), 0.25f) << "attack";
  EXPECT_NEAR(Peak(Range(*clip, 0.08, 0.12)), 1.0f, 0.05f) << "full level between attack and decay";
  EXPECT_NEAR(Peak(Range(*clip, 0.3, 0.7)), 0.5f, 0.02f) << "sustain";
  EXPECT_LT(Peak(Range(*clip, 0.97, 1.0)), 0.1f) << "release ends in silence";
}

// Counting the release back from the end would start it at 0.06 - 0.2 = -0.14 s, before the note
// begins, so the fade has to be fitted to the note.
TEST(Synth, ANoteShorterThanItsReleaseStillSounds) {
  // A quick chime: 60 ms notes with a 200 ms release rise, then fade over their whole length.
  const auto clip = Synth::Render(SoundDef{
      .attack = 0.005f, .decay = 0.1f, .sustain = 0.3f, .release = 0.2f, .duration = 0.06f, .frequency = 1000});
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(Peak(Range(*clip, 0.0, 0.02)), 0.5f) << "heard";
  EXPECT_LT(Peak(Range(*clip, 0.058, 0.06)), 0.1f) << "and still ends in silence";
}

TEST(Synth, SlidesAndTargetsMoveThePitch) {
  const auto target = Synth::Render(SoundDef{.duration = 1.0f, .frequency = 400, .targetFrequency = 800});
  // The pitch moves evenly from 400 to 800 over the second, so the first tenth averages 420 and
  // the last 780. A tenth of a second resolves only 10 Hz, hence the tolerance of 15.
  EXPECT_NEAR(Frequency(Range(*target, 0.0, 0.1), 1), 420, 15);
  EXPECT_NEAR(Frequency(Range(*target, 0.9, 1.0), 1), 780, 15);

  // slide is in Hz per second: at 0.95 s, the middle of the measured window, 800 - 400 * 0.95 is
  // 420.
  const auto slide = Synth::Render(SoundDef{.duration = 1.0f, .frequency = 800, .slide = -400});
  EXPECT_NEAR(Frequency(Range(*slide, 0.9, 1.0), 1), 420, 15);
}

TEST(Synth, VibratoAndNoiseChangeTheSoundButNotItsLength) {
  const SoundDef plain{.duration = 0.5f, .frequency = 440};
  SoundDef wobbly = plain;
  wobbly.vibratoDepth = 40;
  wobbly.vibratoRate = 6;
  SoundDef noisy = plain;
  noisy.noiseMix = 0.5f;
  const auto a = Synth::Render(plain), b = Synth::Render(wobbly), c = Synth::Render(noisy);
  EXPECT_EQ(b->frames(), a->frames());
  EXPECT_EQ(c->frames(), a->frames());
  EXPECT_NE(b->samples(), a->samples());
  EXPECT_NE(c->samples(), a->samples());
  // Half a second holds three whole wobbles at 6 Hz, so the deviations cancel out in the average.
  EXPECT_NEAR(Frequency(b->samples(), 1), 440, 15) << "vibrato wobbles around the pitch";
  EXPECT_EQ(Synth::Render(noisy)->samples(), c->samples()) << "noise is the same every time";

  const auto noise = Synth::Render(SoundDef{.wave = Wave::Noise, .duration = 0.25f, .frequency = 2000});
  EXPECT_EQ(noise->frames(), 12000);
  EXPECT_GT(Peak(noise->samples()), 0.3f);
}

TEST(Synth, DefinitionsThatCannotSoundWarnAndGiveNoClip) {
  // Zero, negative, NaN and far too long: 1e9 seconds would need 4.8e13 samples, so it has to be
  // refused before memory is allocated. The warning must carry the sound's name.
  for (float duration : {0.0f, -1.0f, std::nanf(""), 1e9f}) {
    LogCapture log;
    EXPECT_EQ(Synth::Render(SoundDef{.name = "thud", .duration = duration}), nullptr);
    EXPECT_TRUE(log.Contains("thud")) << log.text();
  }
}

// Pitches are counted in semitones from A4 = 440: C4 is nine below, 440 * 2^(-9/12) = 261.626.
// Octave numbers change at C, the letter may be lower case, and both sharps and flats are read.
TEST(SynthNotes, NamesGiveEqualTemperedFrequencies) {
  const std::pair<const char*, float> notes[] = {
      {"A4", 440.0f}, {"C4", 261.626f}, {"F#3", 184.997f}, {"Bb2", 116.541f}, {"c5", 523.251f},
      {"A0", 27.5f},  {"C-1", 8.176f},  {"B9", 15804.3f},
  };
  for (const auto& [name, hz] : notes) {
    const auto f = Synth::NoteFrequency(name);
    ASSERT_TRUE(f) << name;
    EXPECT_NEAR(*f, hz, hz * 1e-4f) << name;
  }
  // C-1 and B9 above are accepted, while C-2 and C10 just outside them are not. "-" has no
  // frequency because it marks a rest, which callers recognise through IsRest.
  for (const char* bad : {"H4", "C", "C#", "4", "C10", "C-2", "C#x", "-", "", "Cb#4"})
    EXPECT_FALSE(Synth::NoteFrequency(bad)) << bad;
  EXPECT_TRUE(Synth::IsRest("-"));
  EXPECT_FALSE(Synth::IsRest("C4"));
}

TEST(SynthNotes, WaveNames) {
  // Case does not matter, and an unknown name gives an empty result instead of a default wave.
  EXPECT_EQ(Synth::ParseWave("Square"), Wave::Square);
  EXPECT_EQ(Synth::ParseWave("noise"), Wave::Noise);
  EXPECT_FALSE(Synth::ParseWave("pulse"));
}

TEST(SynthPattern, RendersNotesRestsAndABassLineIntoOneClip) {
  MusicPattern pattern{.name = "shop", .tempo = 120};  // half a second a beat
  // The melody has 4 beats, 2 seconds, and the bass 6 beats, 3 seconds, so the clip must run on
  // after the melody ends.
  pattern.melody = {.instrument = {.release = 0.02f}, .notes = {{"A4", 1}, {"-", 1}, {"A5", 2}}};
  pattern.bass = PatternVoice{.instrument = {.wave = Wave::Square, .volume = 0.3f}, .notes = {{"A2", 6}}};
  const auto clip = Synth::Render(pattern);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "shop");
  EXPECT_NEAR(clip->length(), 3.0f, 1e-4f) << "the longer line sets the length";

  // Without the bass, the melody's pitches and its silence can be measured alone. A4 fills 0 to
  // 0.5 s, the rest 0.5 to 1.0 and A5 1.0 to 2.0.
  pattern.bass.reset();
  const auto melody = Synth::Render(pattern);
  EXPECT_NEAR(melody->length(), 2.0f, 1e-4f);
  EXPECT_NEAR(Frequency(Range(*melody, 0.05, 0.45), 1), 440, 10);
  EXPECT_EQ(Peak(Range(*melody, 0.5, 1.0)), 0.0f) << "the rest is silent";
  EXPECT_NEAR(Frequency(Range(*melody, 1.05, 1.9), 1), 880, 15);
  EXPECT_LT(std::abs(melody->samples().back()), 0.05f) << "ends quiet, so the loop does not click";
}

TEST(SynthPattern, BadNotesAreRestsAndBadTemposGiveNoClip) {
  MusicPattern pattern{.name = "odd", .tempo = 60};
  // The unreadable name and the zero length cause one warning each. "Q9" keeps its beat as silence
  // and the zero-beat note adds no time, so at one beat a second the good C4 sounds from 1 s to 2
  // s.
  pattern.melody.notes = {{"Q9", 1}, {"C4", 0}, {"C4", 1}};
  LogCapture log;
  const auto clip = Synth::Render(pattern);
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length(), 2.0f, 1e-4f);
  EXPECT_EQ(Peak(Range(*clip, 0.0, 1.0)), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.text();

  // The last tempo is positive but makes a single beat last 600000 seconds, so it is refused for
  // its length.
  for (float tempo : {0.0f, -5.0f, 0.0001f}) {
    pattern.tempo = tempo;
    EXPECT_EQ(Synth::Render(pattern), nullptr) << tempo;
  }
  pattern.tempo = 60;
  pattern.melody.notes.clear();
  EXPECT_EQ(Synth::Render(pattern), nullptr) << "no notes, no length";
}

// A streamed piece must sound exactly like its lines made whole and summed, wherever it is read from: in
// pieces, out of order, or through the mixer at a pitch that crosses the blocks and the loop point.
TEST(SynthStream, PlaysSampleForSampleWhatItsLinesMadeWholeWouldPlay) {
  const float tempo = 150;
  std::vector<PatternVoice> lines = {
      {.instrument = {.wave = Wave::Square, .release = 0.02f, .vibratoDepth = 6, .vibratoRate = 5, .volume = 0.9f},
       .notes = {{"C5", 1}, {"E5", 0.5f}, {"-", 1}, {"G5", 4}, {"C6", 0.25f}}},
      {.instrument = {.wave = Wave::Saw, .volume = 0.8f}, .notes = {{"C3", 3}, {"Q9", 1}, {"G2", 2}}},
      {.instrument = {.wave = Wave::Noise, .duration = 1, .frequency = 300, .noiseMix = 0.5f, .volume = 0.9f},
       .notes = {{"E4", 0.5f}, {"E4", 0.5f}}},
  };
  std::vector<float> expected;
  for (const PatternVoice& line : lines) {
    LogCapture quiet;
    const auto whole = Synth::Render(MusicPattern{.name = "piece", .tempo = tempo, .melody = line});
    ASSERT_NE(whole, nullptr);
    if (whole->samples().size() > expected.size()) expected.resize(whole->samples().size(), 0.0f);
    for (size_t i = 0; i < whole->samples().size(); ++i) expected[i] += whole->samples()[i];
  }
  for (float& v : expected) v = std::clamp(v, -1.0f, 1.0f);
  ASSERT_GT(expected.size(), static_cast<size_t>(3 * AudioClip::blockFrames)) << "long enough to cross blocks";

  LogCapture log;
  const auto streamed = Synth::Stream("piece", tempo, lines);
  ASSERT_NE(streamed, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the bad note is told of once, when the piece is made";
  EXPECT_TRUE(streamed->streamed());
  EXPECT_TRUE(streamed->samples().empty()) << "nothing made before it plays";
  ASSERT_EQ(streamed->frames(), static_cast<int64_t>(expected.size()));

  std::vector<float> read(expected.size());
  streamed->Read(0, streamed->frames(), read.data());
  EXPECT_EQ(read, expected);
  // From the end backwards, in pieces that start inside notes.
  std::vector<float> pieces(expected.size(), 7.0f);
  for (int64_t end = streamed->frames(); end > 0; end -= 5003) {
    const int64_t first = std::max<int64_t>(0, end - 5003);
    streamed->Read(first, end - first, pieces.data() + first);
  }
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "playing it warns no more";

  const auto whole = AudioClip::FromSamples("piece", expected, 1, Synth::sampleRate);
  AudioClip::SetKeepEveryStreamedBlock(true);  // as a headless run keeps them
  const auto kept = Synth::Stream("piece", tempo, lines);
  AudioClip::SetKeepEveryStreamedBlock(false);
  std::vector<float> mixed[3];
  int which = 0;
  for (const auto& clip : {whole, streamed, kept}) {
    AudioClip::SetKeepEveryStreamedBlock(clip == kept);
    AudioMixer mixer;
    const VoiceId v = mixer.AddVoice();
    mixer.SetClip(v, clip);
    mixer.SetSettings(v, {.volume = 1, .pitch = 1.37f, .loop = true, .mute = false});
    mixer.Play(v);
    std::vector<float>& out = mixed[which++];
    const int64_t frames = streamed->frames() * 3 / 2;
    out.resize(static_cast<size_t>(frames) * AudioMixer::channels);
    for (int64_t at = 0; at < frames; at += 1024) mixer.Mix(out.data() + at * 2, std::min<int64_t>(1024, frames - at));
  }
  AudioClip::SetKeepEveryStreamedBlock(false);
  EXPECT_EQ(mixed[1], mixed[0]);
  EXPECT_EQ(mixed[2], mixed[0]);

  lines[1].notes.clear();
  lines[0].notes.clear();
  lines[2].notes.clear();
  EXPECT_EQ(Synth::Stream("silent", tempo, lines), nullptr) << "no line with a length, no clip";
}

}  // namespace
}  // namespace jb::test
