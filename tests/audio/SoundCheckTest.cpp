// The sound check: every sound the game ships, rendered or decoded exactly as the game makes it, keeps clear
// of full scale on its own and in the loudest mix the scene can play at once.
//
// Clips are clamped to [-1, 1] when they are made, and so is the mixer's output, so a sound that clips does
// not overflow: it flattens. A clamped sample sits exactly at full scale, which is what these checks look for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Resources.h"
#include "scene/GameScene.h"
#include "session/GameManager.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// A shipped clip peaks no higher than 1 dB below full scale: the rest is left for the mixer's sums.
constexpr float kClipCeiling = 0.89f;

// Every sample of a clip, made whole or streamed.
std::vector<float> AllSamples(const AudioClip& clip) {
  std::vector<float> all(static_cast<size_t>(clip.frames() * clip.channels()));
  clip.Read(0, clip.frames(), all.data());
  return all;
}

float Peak(const AudioClip& clip) {
  float peak = 0;
  for (float s : AllSamples(clip)) peak = std::max(peak, std::abs(s));
  return peak;
}

// The loudest a sound's asset can put into the mix: its loudest clip at the asset's volume.
float LoudestAtVolume(const SoundAsset& sound) {
  float peak = 0;
  for (const auto& clip : sound.Clips()) peak = std::max(peak, Peak(*clip));
  return peak * std::clamp(sound.volume, 0.0f, 1.0f);
}


TEST(SoundCheck, NoShippedClipReachesFullScale) {
  const auto assets = ShippedAssets();
  ASSERT_TRUE(assets->content);
  for (const SoundDefinition& definition : assets->content->sounds) {
    const SoundAsset* sound = assets->sounds.Get(definition.name);
    ASSERT_NE(sound, nullptr) << definition.name;
    ASSERT_EQ(sound->Clips().size(), definition.clips.size()) << definition.name << ": a clip did not render";
    for (size_t i = 0; i < sound->Clips().size(); ++i) {
      const float peak = Peak(*sound->Clips()[i]);
      EXPECT_LE(peak, kClipCeiling) << definition.name << " clip " << i << " peaks at " << peak;
      EXPECT_GE(peak, 0.2f) << definition.name << " clip " << i << " is barely audible: " << peak;
    }
  }
}

TEST(SoundCheck, TheLoudestMomentOfTheSceneStaysBelowFullScale) {
  // What can sound at once: the music at its menu volume (a day halves it), every start sound on its own
  // source, one effect on the shared interface source (effects there cut each other off), and every sound
  // trigger of the scene on its own source. Their peaks added up is the most the mix can reach.
  const auto assets = ShippedAssets();
  ASSERT_TRUE(assets->content);
  const auto& tuning = assets->content->tuning.audioManager;
  SteppedScene world;
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();
  world.Step();

  std::set<std::string> ownSources{tuning.music};
  std::ostringstream sum;
  const SoundAsset* music = assets->sounds.Get(tuning.music);
  ASSERT_NE(music, nullptr);
  float total = LoudestAtVolume(*music);
  sum << "music " << total;
  for (const SoundAsset* start : assets->sounds.GetAll(tuning.startSounds)) {
    ownSources.insert(start->name);
    total += LoudestAtVolume(*start);
    sum << " + " << start->name << " " << LoudestAtVolume(*start);
  }
  const auto triggers = world.scene().FindObjectsOfType<AudioTrigger>(true);
  EXPECT_FALSE(triggers.empty());
  for (const AudioTrigger* trigger : triggers) {
    ASSERT_NE(trigger->sound, nullptr);
    total += LoudestAtVolume(*trigger->sound);
    sum << " + trigger " << trigger->sound->name << " " << LoudestAtVolume(*trigger->sound);
  }
  float loudestEffect = 0;
  std::string loudestName;
  for (const SoundDefinition& definition : assets->content->sounds) {
    if (ownSources.contains(definition.name)) continue;
    const float level = LoudestAtVolume(*assets->sounds.Get(definition.name));
    if (level > loudestEffect) loudestEffect = level, loudestName = definition.name;
  }
  total += loudestEffect;
  sum << " + " << loudestName << " " << loudestEffect;
  EXPECT_LT(total, 1.0f) << sum.str() << " = " << total;
  // The music stays clearly audible under the effects.
  EXPECT_GE(LoudestAtVolume(*music), 0.12f) << sum.str();
}

TEST(SoundCheck, TheMusicLoopsAtItsOwnVolumeInTheMenuAndAtHalfOfItThroughADay) {
  const auto assets = ShippedAssets();
  ASSERT_TRUE(assets->content);
  const SoundAsset* music = assets->sounds.Get(assets->content->tuning.audioManager.music);
  ASSERT_NE(music, nullptr);
  SteppedScene world;
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();
  world.Step();
  AudioSource* source = AudioManager::Instance().musicAudioSource.get();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, music->volume) << "menu";
  GameManager::Instance().StartLevel();
  world.Step();
  EXPECT_FLOAT_EQ(source->volume, music->volume * 0.5f) << "a day";
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace jb::test
