/*
 * Renders sound definitions and note patterns into mono clips. Both Render overloads check the
 * length, fill a buffer with silence, have RenderInto add wave times envelope, clamp the sum and
 * pass it to AudioClip. For a pattern, RenderVoice stands in between: it gives each note its own
 * slice of the buffer and a copy of the instrument tuned by NoteFrequency. Because samples are
 * added, melody and bass can share one buffer. Noise starts from the same state for each rendered
 * sound or note, so equal input gives equal samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/core/Log.h"

namespace jb {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A generator of its own, so that rendering a sound never moves the game's seeded random stream.
class Noise {
 public:
  float Next() {
    // These xorshift steps never turn a nonzero state into 0, which would otherwise repeat for
    // good; the starting state must therefore not be 0.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Maps the 32-bit range onto -1 to 1: 2147483648 gives 0 and 3221225472 gives 0.5.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_ = 0x9E3779B9u;
};

float Unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }
// Negative and NaN values read as 0. There is no upper limit, so a volume above 1 is cut only by
// the clamp in Render.
float NonNegative(float v) { return v > 0 ? v : 0.0f; }

// The level before any release. With attack 0.005, decay 0.05 and sustain 0.8, time 0.03 is
// halfway through the decay and gives 0.9. An attack or decay of 0 fails its time test, so neither
// division sees a zero.
float HeldLevel(const SoundDef& d, double t) {
  const double a = NonNegative(d.attack), dec = NonNegative(d.decay), s = Unit(d.sustain);
  if (t < a) return static_cast<float>(t / a);
  if (t < a + dec) return static_cast<float>(1.0 - (1.0 - s) * (t - a) / dec);
  return static_cast<float>(s);
}

// A release longer than the note is shortened to the time the attack leaves (at least half the note), and
// fades whatever level the attack and decay have reached: a short note of a chime rises fully and then fades,
// rather than fading from the silence at its start and never being heard.
float Envelope(const SoundDef& d, double t, double length) {
  // With attack 0.005 and release 0.5, a 0.1 s note gets a release of 0.095 s, so the fade begins
  // just as the attack ends.
  const double r = std::min<double>(NonNegative(d.release), std::max(length - NonNegative(d.attack), length / 2));
  if (r <= 0 || t < length - r) return HeldLevel(d, t);
  return static_cast<float>(HeldLevel(d, t) * std::max(0.0, (length - t) / r));
}

// Adds `frames` samples of the sound to `out`.
void RenderInto(const SoundDef& d, float* out, int64_t frames) {
  const double length = static_cast<double>(frames) / Synth::sampleRate;
  const double dt = 1.0 / Synth::sampleRate;
  const float noiseMix = Unit(d.noiseMix);
  const float volume = NonNegative(d.volume);
  Noise noise;
  float held = noise.Next();  // the noise wave holds a value for half a cycle, so its frequency still colours it
  double phase = 0;
  for (int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) * dt;
    // A target takes precedence over slide: 440 to 880 Hz over one second passes 660 Hz at 0.5 s.
    // Without a target, a slide of -200 takes 440 Hz to 340 Hz by then.
    double f = d.targetFrequency > 0 ? d.frequency + (d.targetFrequency - d.frequency) * (t / length)
                                     : d.frequency + d.slide * t;
    if (d.vibratoDepth != 0 && d.vibratoRate > 0) f += d.vibratoDepth * std::sin(kTwoPi * d.vibratoRate * t);
    // A downward slide rests at 0 instead of running backwards, and 24000 Hz is the highest
    // frequency this sample rate can carry.
    f = std::clamp(f, 0.0, Synth::sampleRate / 2.0);
    float wave = 0;
    switch (d.wave) {
      case Wave::Sine: wave = static_cast<float>(std::sin(kTwoPi * phase)); break;
      case Wave::Square: wave = phase < 0.5 ? 1.0f : -1.0f; break;
      // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back, so both ends of the cycle
      // meet.
      case Wave::Triangle: wave = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase); break;
      case Wave::Saw: wave = static_cast<float>(2 * phase - 1); break;
      case Wave::Noise: wave = held; break;
    }
    if (noiseMix > 0) wave = wave * (1 - noiseMix) + noise.Next() * noiseMix;
    out[i] += wave * Envelope(d, t, length) * volume;
    const double before = phase;
    // Phase counts cycles and is summed step by step, which keeps the wave continuous while f
    // changes; computing it as f times t would make it jump. At 480 Hz each frame adds 0.01.
    phase += f * dt;
    phase -= std::floor(phase);
    // The side of 0.5 changes both at mid-cycle and at the wrap to 0, which gives the two new
    // noise values per cycle.
    if ((before < 0.5) != (phase < 0.5)) held = noise.Next();
  }
}

int64_t FramesFor(double seconds) { return static_cast<int64_t>(std::llround(seconds * Synth::sampleRate)); }

// Renders one line at `secondsPerBeat` into `out`, which is long enough for it.
void RenderVoice(const PatternVoice& voice, double secondsPerBeat, std::vector<float>& out,
                 const std::string& patternName) {
  double beat = 0;
  for (const PatternNote& note : voice.notes) {
    if (!(note.beats > 0)) {
      Log::Warning("audio: pattern '", patternName, "': note '", note.pitch, "' has ", note.beats,
                   " beats; skipped");
      // A skipped note takes no time, in agreement with LineBeats, so the buffer length still
      // matches the line.
      continue;
    }
    // Both ends are rounded from the running beat, not from summed note lengths, so rounding
    // errors do not build up and neighbouring notes meet exactly. At 120 beats per minute the
    // second one-beat note covers frames 24000 up to 48000.
    const int64_t start = FramesFor(beat * secondsPerBeat);
    // Advanced before the checks below, so that rests and unknown names still take up their beats.
    beat += note.beats;
    const int64_t end = std::min<int64_t>(FramesFor(beat * secondsPerBeat), static_cast<int64_t>(out.size()));
    if (Synth::IsRest(note.pitch) || end <= start) continue;
    const std::optional<float> frequency = Synth::NoteFrequency(note.pitch);
    if (!frequency) {
      Log::Warning("audio: pattern '", patternName, "': '", note.pitch, "' is not a note; played as a rest");
      continue;
    }
    SoundDef d = voice.instrument;
    // Must run while d.frequency is still the instrument's own. A glide from 440 to 880 Hz played
    // at 220 Hz gets the target 440, still one octave up.
    if (d.targetFrequency > 0 && d.frequency > 0) d.targetFrequency *= *frequency / d.frequency;
    d.frequency = *frequency;
    RenderInto(d, out.data() + start, end - start);
  }
}

// Counts just the notes RenderVoice gives time to; a NaN length fails the test in both places.
double LineBeats(const PatternVoice& voice) {
  double beats = 0;
  for (const PatternNote& note : voice.notes)
    if (note.beats > 0) beats += note.beats;
  return beats;
}

}  // namespace

std::shared_ptr<AudioClip> Synth::Render(const SoundDef& def) {
  // Written as a negation so that a NaN duration is refused as well.
  if (!(def.duration > 0) || def.duration > maximumSoundSeconds) {
    Log::Warning("audio: sound '", def.name, "' has duration ", def.duration, " s; it must be above 0 and at most ",
                 maximumSoundSeconds);
    return nullptr;
  }
  // A very short duration can round to no frames, as 0.00001 s does (0.48 of a frame), so the clip
  // gets at least one.
  std::vector<float> samples(static_cast<size_t>(std::max<int64_t>(1, FramesFor(def.duration))), 0.0f);
  RenderInto(def, samples.data(), static_cast<int64_t>(samples.size()));
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
  return AudioClip::FromSamples(def.name, std::move(samples), 1, sampleRate);
}

std::shared_ptr<AudioClip> Synth::Render(const MusicPattern& pattern) {
  if (!(pattern.tempo > 0)) {
    Log::Warning("audio: pattern '", pattern.name, "' has tempo ", pattern.tempo, "; it must be above 0");
    return nullptr;
  }
  const double secondsPerBeat = 60.0 / pattern.tempo;
  // The shorter line simply ends early and leaves the rest of its time to the other.
  const double beats = std::max(LineBeats(pattern.melody), pattern.bass ? LineBeats(*pattern.bass) : 0.0);
  const double seconds = beats * secondsPerBeat;
  // Checked before the buffer is allocated, which caps it at 600 s, or 28.8 million samples.
  if (!(seconds > 0) || seconds > maximumPatternSeconds) {
    Log::Warning("audio: pattern '", pattern.name, "' lasts ", seconds, " s; it must be above 0 and at most ",
                 maximumPatternSeconds);
    return nullptr;
  }
  std::vector<float> samples(static_cast<size_t>(std::max<int64_t>(1, FramesFor(seconds))), 0.0f);
  RenderVoice(pattern.melody, secondsPerBeat, samples, pattern.name);
  if (pattern.bass) RenderVoice(*pattern.bass, secondsPerBeat, samples, pattern.name);
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
  return AudioClip::FromSamples(pattern.name, std::move(samples), 1, sampleRate);
}

bool Synth::IsRest(std::string_view note) { return note.empty() || note == "-"; }

// "Bb2" goes through as B = 11, flat = 10, octave 2, giving 12 * 3 + 10 = 46. That is 23 semitones
// below A4 at 69, or about 116.5 Hz.
std::optional<float> Synth::NoteFrequency(std::string_view note) {
  if (note.size() < 2) return std::nullopt;
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    --semitone;
    ++i;
  }
  bool negative = false;
  if (i < note.size() && note[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= note.size() || note.size() - i > 1) return std::nullopt;  // octaves -1 to 9
  if (!std::isdigit(static_cast<unsigned char>(note[i]))) return std::nullopt;
  const int octave = (negative ? -1 : 1) * (note[i] - '0');
  // The only negative octave let through is -1; "C-0" and "C-2" are both refused here.
  if (negative && octave != -1) return std::nullopt;
  // The semitone may leave 0 to 11 and so crosses into the next octave: "B#4" gives 72, the same
  // as "C5", and "Cb4" gives 59, the same as "B3".
  const int midi = 12 * (octave + 1) + semitone;
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::optional<Wave> Synth::ParseWave(std::string_view name) {
  std::string lower(name);
  // The cast matters because tolower is undefined for negative values, which a plain char can
  // hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "sine") return Wave::Sine;
  if (lower == "square") return Wave::Square;
  if (lower == "triangle") return Wave::Triangle;
  if (lower == "saw") return Wave::Saw;
  if (lower == "noise") return Wave::Noise;
  return std::nullopt;
}

}  // namespace jb
