// SoundAsset: what configuring a source from an asset sets, and what it leaves alone.

#include "audio/SoundAsset.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// Gives mono samples at 48000 Hz, the count cut to a whole number: 0.2 s makes 9600. The tests
// compare clips by pointer, so two clips with the same name and samples still count as different.
std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "clip") {
  return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 48000), 0.25f), 1, 48000);
}

class SoundAssetOnASource : public ::testing::Test {
 protected:
  // The lambda describes the scene, and the body builds it, so the speaker can be looked up from
  // the first line of a test.
  SoundAssetOnASource()
      : stepped_([](Scene& scene) {
          scene.System<AudioSystem>().UseOutput(AudioOutput::Null);
          scene.Create({.name = "Speaker"}).AddComponent<AudioSource>();
        }, 7) {
    stepped_.scene().Build();
  }
  // Finds the speaker by name on each call and returns the component itself, so what one statement
  // sets the next one reads. Nothing checks the lookup: the object's name here and in the
  // constructor must match.
  AudioSource& source() { return *stepped_.scene().Find("Speaker")->GetComponent<AudioSource>(); }

  SteppedScene stepped_;
};

TEST_F(SoundAssetOnASource, ConfiguringSetsClipVolumePitchAndLoop) {
  // An asset is a few clips and how to play them; the audio manager configures a source from it, then plays.
  const SoundAsset slash{.name = "slash", .clips = {Clip(0.2f)}, .volume = 0.6f, .pitch = 1.5f};
  ASSERT_TRUE(slash.ConfigureAudioSource(source()));
  EXPECT_EQ(source().clip, slash.clips[0]);
  EXPECT_FLOAT_EQ(source().volume, 0.6f);
  EXPECT_FLOAT_EQ(source().pitch, 1.5f);
  // The asset names no loop mode, so this follows from the NoLoop default.
  EXPECT_FALSE(source().loop);
  EXPECT_FALSE(source().isPlaying());
}

TEST(SoundAsset, ANewAssetStartsWithTheAuthoringDefaults) {
  const SoundAsset fresh;
  EXPECT_TRUE(fresh.clips.empty());
  // A volume of zero means that an asset is silent until its author sets one, which is why assets
  // meant to be heard name a volume.
  EXPECT_EQ(fresh.volume, 0.0f);
  EXPECT_EQ(fresh.pitch, 1.0f);
  EXPECT_FALSE(fresh.randomizePitch);
  EXPECT_FLOAT_EQ(fresh.pitchRange, 0.2f);
  EXPECT_EQ(fresh.loop, SoundLoop::NoLoop);
  EXPECT_EQ(fresh.waitBeforeNextRandom, 1.0f);
  EXPECT_TRUE(fresh.interruptible);
  EXPECT_TRUE(fresh.stopOnPause);
  EXPECT_EQ(static_cast<int32_t>(SoundLoop::Random), 1);  // stored as integers in authored data
  EXPECT_EQ(static_cast<int32_t>(SoundLoop::LoopSelected), 2);
}

// Comparing whole sets catches both mistakes: a clip never drawn makes the set too small, a null
// or foreign one makes it too large. With even draws, the chance of missing a given clip 200 times
// is (2/3)^200, practically nil.
TEST_F(SoundAssetOnASource, EveryClipIsDrawnAndNoneOutsideTheList) {
  const SoundAsset three{.clips = {Clip(0.1f, "a"), Clip(0.1f, "b"), Clip(0.1f, "c")}};
  std::set<AudioClip*> seen;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(three.ConfigureAudioSource(source()));
    seen.insert(source().clip.get());
  }
  EXPECT_EQ(seen, (std::set<AudioClip*>{three.clips[0].get(), three.clips[1].get(), three.clips[2].get()}));

  // With a single clip, index 0 is the only valid draw, so a range one too wide would show here.
  const SoundAsset one{.clips = {Clip(0.1f)}};
  for (int i = 0; i < 20; ++i) {
    one.ConfigureAudioSource(source());
    EXPECT_EQ(source().clip, one.clips[0]);
  }
}

TEST_F(SoundAssetOnASource, RandomPitchStaysWithinTheRangeBothEndsIncluded) {
  struct Case {
    float pitch, range;
  };
  // The intervals are 0.8 to 1.2, 0 to 1, and the single value 1.2. The last one catches
  // arithmetic that shifts the pitch even when there is nothing to randomise.
  for (const Case c : {Case{1.0f, 0.2f}, Case{0.5f, 0.5f}, Case{1.2f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " range " << c.range);
    const SoundAsset asset{.clips = {Clip(0.1f)}, .pitch = c.pitch, .randomizePitch = true, .pitchRange = c.range};
    // Both start outside every interval tested, so the first draw replaces them.
    float low = 100, high = -100;
    for (int i = 0; i < 500; ++i) {
      asset.ConfigureAudioSource(source());
      low = std::min(low, source().pitch);
      high = std::max(high, source().pitch);
    }
    EXPECT_GE(low, c.pitch - c.range);
    EXPECT_LE(high, c.pitch + c.range);
    if (c.range == 0) {
      EXPECT_EQ(low, c.pitch);  // exactly, not nearly
      EXPECT_EQ(high, c.pitch);
    } else {
      // The interval is twice the range wide, so the draws must cover more than half of it: over
      // 0.2 of the 0.4 in the first case.
      EXPECT_GT(high - low, c.range);  // the draws spread over the interval, not one value
    }
  }
}

TEST_F(SoundAssetOnASource, TheSameSeedDrawsTheSameClipsAndPitches) {
  const SoundAsset asset{.clips = {Clip(0.1f, "a"), Clip(0.1f, "b")}, .randomizePitch = true};
  auto draws = [&](uint64_t seed) {
    // Seeding restarts the shared generator, so a run depends only on the seed and on the order in
    // which configuring draws clip and pitch.
    Random::InitState(seed);
    std::vector<std::pair<AudioClip*, float>> out;
    for (int i = 0; i < 10; ++i) {
      asset.ConfigureAudioSource(source());
      out.emplace_back(source().clip.get(), source().pitch);
    }
    return out;
  };
  const auto first = draws(99);
  // Clip pointers can be compared between runs because both runs use the same asset.
  EXPECT_EQ(first, draws(99));
  // Equal runs alone would pass against a constant: the run must also vary, and another seed change it.
  std::set<AudioClip*> clips;
  std::set<float> pitches;
  // The comma keeps both inserts in the loop's single statement.
  for (const auto& [clip, pitch] : first) clips.insert(clip), pitches.insert(pitch);
  EXPECT_EQ(clips.size(), 2u);
  EXPECT_GT(pitches.size(), 5u);
  EXPECT_NE(first, draws(100));
}

TEST_F(SoundAssetOnASource, OnlyLoopSelectedTurnsTheSourceLoopOn) {
  struct Case {
    SoundLoop mode;
    bool loops;
  };
  for (const Case c : {Case{SoundLoop::NoLoop, false}, Case{SoundLoop::Random, false},
                       Case{SoundLoop::LoopSelected, true}}) {
    // The source starts with the opposite value, so a mode passes only if configuring really
    // writes the flag, including switching it off.
    source().loop = !c.loops;
    const SoundAsset asset{.clips = {Clip(0.1f)}, .loop = c.mode};
    asset.ConfigureAudioSource(source());
    EXPECT_EQ(source().loop, c.loops) << "mode " << static_cast<int>(c.mode);
  }
}

TEST_F(SoundAssetOnASource, ConfiguringNeverStartsStopsOrTouchesOtherSettings) {
  const std::shared_ptr<AudioClip> old = Clip(1.0f, "old");
  source().clip = old;
  source().mute = true;
  source().playOnAwake = true;
  source().Play();
  // Playback moves on from zero, so a restart would show as a changed time below.
  stepped_.Step(3);
  const float at = source().time();

  const SoundAsset other{.clips = {Clip(0.1f, "new")}, .volume = 1};
  other.ConfigureAudioSource(source());
  EXPECT_TRUE(source().isPlaying());  // still the old clip's playback: nothing restarted it
  EXPECT_FLOAT_EQ(source().time(), at);
  EXPECT_TRUE(source().mute);
  EXPECT_TRUE(source().playOnAwake);
  EXPECT_TRUE(source().enabled());

  // The check above would also pass if configuring switched the source on; starting from a
  // disabled source rules that out.
  source().SetEnabled(false);
  other.ConfigureAudioSource(source());
  EXPECT_FALSE(source().enabled());
}

TEST_F(SoundAssetOnASource, AnAssetWithoutClipsWarnsAndLeavesTheSourceAlone) {
  const std::shared_ptr<AudioClip> old = Clip(0.1f);
  source().clip = old;
  source().volume = 0.3f;
  // One asset has no clips and the other a single null clip; both must be refused before anything
  // is written. Their volume is the default 0, so a half-applied asset would show as a volume
  // other than 0.3.
  for (const SoundAsset& broken : {SoundAsset{.name = "empty"}, SoundAsset{.name = "hollow", .clips = {nullptr}}}) {
    LogCapture log;
    EXPECT_FALSE(broken.ConfigureAudioSource(source()));
    EXPECT_TRUE(log.Contains(broken.name));
    EXPECT_EQ(source().clip, old);
    EXPECT_FLOAT_EQ(source().volume, 0.3f);
  }
}

}  // namespace
}  // namespace jb::test
