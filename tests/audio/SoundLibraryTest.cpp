// SoundLibrary: sound assets by name from the content's definitions, each clip made once.

#include "audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/device/Resources.h"

namespace jb {
namespace {

// Describes a synthesised clip. A duration of 0 or 120 s gives the tests a clip that cannot be
// made.
SoundClipDefinition Tone(float duration, SynthWave wave = SynthWave::Square) {
  SoundClipDefinition clip;
  clip.tone.wave = wave;
  clip.tone.frequency = 440;
  clip.tone.duration = duration;
  return clip;
}

// Each entry of `notes`, rests included, lasts `beats` beats, so a line's length is the number of
// entries times `beats`.
NoteTrack Track(std::vector<std::string> notes, float beats) {
  NoteTrack track;
  track.instrument.wave = SynthWave::Triangle;
  track.notes = std::move(notes);
  track.beats = beats;
  return track;
}

TEST(SoundLibrary, TheShippedSoundsAreAllThereAndEveryOneCanPlay) {
  // Has to come before the load, which reads the content below this root.
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  const ContentResult loaded = ContentLoader().Load();
  ASSERT_TRUE(loaded) << loaded.error;
  const GameContent& content = *loaded.content;

  const SoundLibrary sounds(content.sounds);
  ASSERT_EQ(sounds.size(), content.sounds.size());
  for (const SoundDefinition& definition : content.sounds) {
    SCOPED_TRACE(definition.name);
    const SoundAsset* asset = sounds.Get(definition.name);
    ASSERT_NE(asset, nullptr);
    // Clips that cannot be made are left out of the list, so equal counts mean that every one was
    // made.
    EXPECT_EQ(asset->Clips().size(), definition.clips.size());
    for (const auto& clip : asset->Clips()) {
      ASSERT_NE(clip, nullptr);
      EXPECT_GT(clip->length(), 0.0f);
    }
  }

  // Every sound the tuning names resolves, and the same asset (with the same clips) comes back each time.
  const Tuning& t = content.tuning;
  // Opened after the clips were made above, so the warning count below concerns the lookups by
  // name.
  LogCapture log;
  for (const std::string& name : {t.spawner.throwSound, t.onSlice.slashSound, t.mixer.blendSound,
                                  t.orderUI.happySound, t.orderUI.angrySound, t.audioManager.music,
                                  t.audioManager.clickNextSound, t.audioManager.clickPrevSound,
                                  t.audioManager.checkSound, t.audioManager.toggleSound})
    EXPECT_NE(sounds.Get(name), nullptr) << name;
  // GetAll drops names it does not know, so an equal size shows that each start sound resolved.
  EXPECT_EQ(sounds.GetAll(t.audioManager.startSounds).size(), t.audioManager.startSounds.size());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
  EXPECT_EQ(sounds.Get("slash"), sounds.Get("slash"));
  EXPECT_EQ(sounds.Get(t.audioManager.music)->loop, SoundLoop::LoopSelected);
}

TEST(SoundLibrary, AnAssetCarriesTheDefinitionsPlaybackSettings) {
  // Each playback setting differs from a new SoundAsset's default, so a setting that is not
  // carried over fails its own check. Pitch, for example, is 0.9 and not 1.
  SoundDefinition definition;
  definition.name = "ambience";
  definition.clips = {Tone(0.25f), Tone(0.5f, SynthWave::Noise)};
  definition.volume = 0.3f;
  definition.pitch = 0.9f;
  definition.randomizePitch = true;
  definition.pitchRange = 0.05f;
  definition.loop = SoundDefinition::Loop::Random;
  definition.waitBeforeNextRandom = 3;
  definition.interruptible = false;
  definition.stopOnPause = false;

  SoundLibrary sounds;
  const SoundAsset& asset = sounds.Add(definition);
  EXPECT_EQ(asset.name, "ambience");
  ASSERT_EQ(asset.Clips().size(), 2u);
  // The tolerance of 0.0001 s is about five samples at 48000 Hz, room for rounding the length to
  // whole samples.
  EXPECT_NEAR(asset.Clips()[0]->length(), 0.25f, 1e-4f);
  EXPECT_NEAR(asset.Clips()[1]->length(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(asset.volume, 0.3f);
  EXPECT_FLOAT_EQ(asset.pitch, 0.9f);
  EXPECT_TRUE(asset.randomizePitch);
  EXPECT_FLOAT_EQ(asset.pitchRange, 0.05f);
  EXPECT_EQ(asset.loop, SoundLoop::Random);
  EXPECT_FLOAT_EQ(asset.waitBeforeNextRandom, 3.0f);
  EXPECT_FALSE(asset.interruptible);
  EXPECT_FALSE(asset.stopOnPause);

  // The definition and the asset have separate loop enums, so each mode has to be translated. The
  // second Add reuses the name, and the reference from the first is not read again after it.
  definition.loop = SoundDefinition::Loop::LoopSelected;
  EXPECT_EQ(sounds.Add(definition).loop, SoundLoop::LoopSelected);
  EXPECT_EQ(sounds.Get("ambience")->loop, SoundLoop::LoopSelected);  // the later definition wins
}

// Every sample of a clip, made whole or streamed.
std::vector<float> AllSamples(const AudioClip& clip) {
  std::vector<float> all(static_cast<size_t>(clip.frames() * clip.channels()));
  clip.Read(0, clip.frames(), all.data());
  return all;
}

TEST(SoundLibrary, NoteTracksPlayTogetherForAsLongAsTheLongestLine) {
  SoundClipDefinition clip;
  clip.tempo = 120;  // half a second a beat
  clip.tracks = {Track({"C5", "E5", "G5", "-"}, 0.5f), Track({"C3", "G2"}, 1), Track({"E4", "-", "-", "-"}, 0.5f)};
  const std::shared_ptr<AudioClip> music = SoundLibrary::MakeClip(clip, "music");
  ASSERT_NE(music, nullptr);
  EXPECT_NEAR(music->length(), 1.0f, 1e-3f);

  // The bass alone sounds in the second half, where the melody has a rest and the third line has ended.
  SoundClipDefinition bassOnly;
  bassOnly.tempo = 120;
  bassOnly.tracks = {clip.tracks[1]};
  const std::shared_ptr<AudioClip> bass = SoundLibrary::MakeClip(bassOnly, "bass");
  ASSERT_NE(bass, nullptr);
  const std::vector<float> together = AllSamples(*music), alone = AllSamples(*bass);
  const size_t from = 48000 * 3 / 4, to = 48000 - 100;
  for (size_t i = from; i < to; i += 97) EXPECT_NEAR(together[i], alone[i], 1e-5f) << i;
  float early = 0;
  for (size_t i = 0; i < 12000; ++i) early = std::max(early, std::abs(together[i] - alone[i]));
  EXPECT_GT(early, 0.1f);  // and with the other lines in the first beat
}

TEST(SoundLibrary, ClipsThatCannotBeMadeAreLeftOutWithAWarning) {
  SoundDefinition definition;
  definition.name = "crackle";
  // A tone of no length and one of 120 s are both refused, leaving the 0.1 s tone between them:
  // one bad clip does not cost the sound its good ones.
  definition.clips = {Tone(0), Tone(0.1f), Tone(120)};
  SoundLibrary sounds;
  LogCapture log;
  EXPECT_EQ(sounds.Add(definition).Clips().size(), 1u);
  EXPECT_TRUE(log.Contains("crackle"));

  definition.name = "mute";
  definition.clips = {Tone(0)};
  // A sound with no usable clip still gets an asset, so callers receive an empty clip list and not
  // a missing sound.
  const SoundAsset& silent = sounds.Add(definition);
  EXPECT_TRUE(silent.Clips().empty());
  EXPECT_TRUE(log.Contains("'mute' has no clip"));
}

// The game starts without rendering its sounds: each is made when first asked for, once, and a sound that cannot
// be made warns then rather than at start-up.
TEST(SoundLibrary, SoundsAreMadeWhenFirstNeededAndOnce) {
  SoundDefinition blip, mute;
  blip.name = "blip";
  blip.clips = {Tone(0.2f)};
  mute.name = "mute";
  mute.clips = {Tone(0)};
  LogCapture log;
  const SoundLibrary sounds({blip, mute});
  // Get hands out the asset without making its clips; the first call to Clips() makes them.
  const SoundAsset* made = sounds.Get("blip");
  const SoundAsset* silent = sounds.Get("mute");
  ASSERT_NE(made, nullptr);
  ASSERT_NE(silent, nullptr);
  EXPECT_FALSE(made->clipsMade());
  EXPECT_FALSE(silent->clipsMade());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "nothing is made, so nothing is found wrong, at start-up";

  const std::shared_ptr<AudioClip> first = made->Clips().at(0);
  EXPECT_TRUE(made->clipsMade());
  EXPECT_NEAR(first->length(), 0.2f, 1e-4f);
  // The same pointer is the proof: a second rendering would have equal samples but be another
  // object.
  EXPECT_EQ(made->Clips().at(0), first) << "made once and kept";
  EXPECT_FALSE(silent->clipsMade()) << "asking for one sound makes only that one";

  // The call to Clips() has to come before the log check, because making the clips is what raises
  // the warning.
  EXPECT_TRUE(silent->Clips().empty());
  EXPECT_TRUE(log.Contains("'mute' has no clip"));
}

TEST(SoundLibrary, AFileThatDoesNotLoadFallsBackToTheSynthesisedTone) {
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  struct Case {
    const char* file;
    const char* warning;
  };
  // A missing file, a path climbing out of the folder, an absolute path, and a file of the wrong
  // type. The two outside paths end in accepted extensions, so only their location can refuse
  // them.
  for (const Case c : {Case{"sounds/not_there.wav", "not_there"}, Case{"../outside.wav", "outside the asset folder"},
                       Case{"/etc/passwd.ogg", "outside the asset folder"},
                       Case{"content/sounds.json", "neither .wav nor .ogg"}}) {
    SCOPED_TRACE(c.file);
    // The definition holds both a file and a tone; the 0.2 s length checked below is the tone's,
    // which shows that the fallback was used.
    SoundClipDefinition clip = Tone(0.2f);
    clip.file = c.file;
    LogCapture log;
    const std::shared_ptr<AudioClip> made = SoundLibrary::MakeClip(clip, "thud");
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->length(), 0.2f, 1e-4f);
    EXPECT_TRUE(log.Contains(c.warning)) << log.text();
  }
}

TEST(SoundLibrary, AnUnknownNameWarnsAndGivesNone) {
  const SoundLibrary sounds;
  LogCapture log;
  EXPECT_EQ(sounds.Get("kazoo"), nullptr);
  EXPECT_TRUE(log.Contains("kazoo"));
  // Unknown names are skipped, not returned as nulls, so the result is empty and not two null
  // entries.
  EXPECT_TRUE(sounds.GetAll({"kazoo", "tuba"}).empty());
}

}  // namespace
}  // namespace jb
