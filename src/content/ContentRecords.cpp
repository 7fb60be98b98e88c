/*
 * Turns a note name into a frequency and finds fruits and sounds by linear search, answering
 * nullopt or nullptr when there is no match; a found pointer leads into the vector and lasts only
 * until that vector reallocates.
 */
#include "content/ContentRecords.h"

#include <cmath>

namespace jb {

std::optional<float> NoteFrequency(std::string_view note) {
  if (note.size() < 2 || note.size() > 3) return std::nullopt;
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = note[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitoneOfLetter[letter - 'A'];
  size_t at = 1;
  if (note.size() == 3) {
    if (note[1] == '#') semitone += 1;
    else if (note[1] == 'b') semitone -= 1;
    else return std::nullopt;
    at = 2;
  }
  const char octave = note[at];
  if (octave < '0' || octave > '8') return std::nullopt;
  // Bb3 gives 11 - 1 = 10, then (3 + 1) * 12 + 10 = 58: eleven semitones below A4 (69), about 233
  // Hz.
  const int midi = (octave - '0' + 1) * 12 + semitone;  // C4 is 60
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

const FruitDefinition* GameContent::Fruit(FruitType kind) const {
  for (const auto& f : fruits)
    if (f.kind == kind) return &f;
  return nullptr;
}

const SoundDefinition* GameContent::Sound(std::string_view name) const {
  for (const auto& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace jb
