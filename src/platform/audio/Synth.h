#pragma once
// Synth: turns small sound definitions into clips, so most of the game's sounds ship as a few numbers.
// The game reads the definitions from its JSON files and fills these plain structs; nothing here parses JSON.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace jb {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sound. Times are in seconds; the envelope's release fits inside `duration`, which is the clip's length.
struct SoundDef {
  std::string name = "sound";
  Wave wave = Wave::Sine;
  float attack = 0.005f;  // from silence to full level
  float decay = 0.05f;    // from full level down to `sustain`
  float sustain = 0.8f;   // level held, 0 to 1
  float release = 0.05f;  // fade to silence at the end
  float duration = 0.25f;
  float frequency = 440;        // Hz at the start
  float slide = 0;              // Hz per second, when no target is given
  float targetFrequency = 0;    // above 0: glides from `frequency` to this over the duration
  float vibratoDepth = 0;       // Hz either way
  float vibratoRate = 0;        // Hz
  float noiseMix = 0;           // 0 to 1: share of white noise in the sound
  float volume = 1;
};

// A note of a pattern: a name such as "C4", "F#3", "Bb2", or "-" for a rest, lasting `beats`.
struct PatternNote {
  std::string pitch = "-";
  float beats = 1;
};

// A line of notes played by one instrument; the instrument's frequency is replaced by each note's, a glide
// target keeps its ratio to it, and its duration by the note's length.
struct PatternVoice {
  SoundDef instrument{};
  std::vector<PatternNote> notes{};
};

// Music: a melody and an optional bass line, rendered into one clip meant to be played looping. The clip
// lasts as long as the longer line; every note ends inside its own beats, so the loop point has no click.
struct MusicPattern {
  std::string name = "music";
  float tempo = 120;  // beats per minute
  PatternVoice melody{};
  std::optional<PatternVoice> bass{};
};

class Synth {
 public:
  static constexpr int sampleRate = 48000;
  static constexpr float maximumSoundSeconds = 30;
  static constexpr float maximumPatternSeconds = 600;

  // Null with a warning naming the sound when the definition cannot make a sound (no duration, too long).
  static std::shared_ptr<AudioClip> Render(const SoundDef& def);
  // Unknown note names are warned about and played as rests; null with a warning for a pattern without
  // a tempo or without any length.
  static std::shared_ptr<AudioClip> Render(const MusicPattern& pattern);

  // Lines played together, each as Render would make it alone (clamped), summed and clamped again, but made a
  // block at a time as the clip is played: no time before the first frame, no memory for the whole. A line
  // without a length in bounds is warned about and left out; null when none is left.
  static std::shared_ptr<AudioClip> Stream(const std::string& name, float tempo, const std::vector<PatternVoice>& lines);

  // The frequency of a note name in equal temperament, A4 = 440 Hz; none for a name that is not a note.
  static std::optional<float> NoteFrequency(std::string_view note);
  static bool IsRest(std::string_view note);  // "-", or empty
  // "sine", "square", "triangle", "saw" or "noise", any case.
  static std::optional<Wave> ParseWave(std::string_view name);
};

}  // namespace jb
