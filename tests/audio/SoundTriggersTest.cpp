// The sound triggers: a trigger area that sounds what falls into it and then rests, and a sound played each
// time an object is shown.

#include <gtest/gtest.h>

#include "audio/AudioTrigger.h"
#include "audio/AudioRig.h"
#include "audio/PlayAudioOnEnable.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace jb::test {
namespace {

// An audio rig with a trigger area that plays on the spare source, apart from the music and
// interface sources. `thud` is declared before `rig` because members are destroyed in reverse
// order and the scene holds a pointer to the sound.
class TriggerRig {
 public:
  SoundAsset thud{.name = "thud", .clips = {LevelClip(0.5f)}, .volume = 1};
  AudioRig rig;
  AudioTrigger* trigger = nullptr;
  BoxCollider2D* area = nullptr;

  TriggerRig() {
    GameObject& obj = rig.scene().Create({.name = "Rim"});
    area = &obj.AddComponent<BoxCollider2D>();
    area->SetSize({2, 1});
    area->SetIsTrigger(true);
    trigger = &obj.AddComponent<AudioTrigger>();
    trigger->sound = &thud;
    trigger->audioSource = rig.spare();
    // Gives the new components a frame before a test sends anything in.
    rig.Step();
  }

  // One body entering: whether it was sounded. The source is stopped again so the next entry shows afresh.
  bool Enter() {
    // The handler is called directly with the area itself as the entering collider, so several
    // entries can fall within one frame without any physics.
    trigger->OnTriggerEnter2D(*area);
    const bool sounded = rig.spare().isPlaying();
    rig.spare().Stop();
    return sounded;
  }
  void RunFor(double seconds) {
    // Counts frames of 1/60 s, so 39.8 s is about 2388 steps; rounding in the sum can add one. The
    // tests keep clear of the 40 s limit by more than a frame.
    for (double t = 0; t < seconds; t += 1.0 / 60.0) rig.Step();
  }
};

TEST(AudioTrigger, SoundsOneEntryThenRestsFortySecondsOfGameTime) {
  TriggerRig r;
  EXPECT_TRUE(r.Enter());
  EXPECT_FALSE(r.Enter()) << "the count is used up";
  r.rig.Step();
  EXPECT_FALSE(r.Enter());
  r.RunFor(39.8);
  EXPECT_FALSE(r.Enter()) << "still resting";
  // The single step and the two runs come to about 40.1 s, just past the rest, while the refusal
  // above was at about 39.8 s.
  r.RunFor(0.3);
  EXPECT_TRUE(r.Enter()) << "rested 40 s";
  EXPECT_FALSE(r.Enter()) << "a second body in the same frame";
  // The rest is never set back, so from now on the count is renewed at every frame update.
  r.rig.Step();
  EXPECT_TRUE(r.Enter());
  r.rig.Step();
  EXPECT_TRUE(r.Enter());
}

TEST(AudioTrigger, RestsOnlyWhileGameTimeRuns) {
  TriggerRig r;
  // Two entries may sound before the rest begins, so the third is the first refused.
  r.trigger->playNumber = 2;
  EXPECT_TRUE(r.Enter());
  EXPECT_TRUE(r.Enter());
  EXPECT_FALSE(r.Enter());
  Time::SetTimeScale(0);
  // This is longer than the 40 s rest, so a rest counted in real time would have ended here.
  r.RunFor(60);
  Time::SetTimeScale(1);
  EXPECT_FALSE(r.Enter()) << "a popup held game time: no rest was counted";
  EXPECT_FLOAT_EQ(r.trigger->soundDisabledTime, 0);
  r.RunFor(40.1);
  EXPECT_TRUE(r.Enter());
}

TEST(AudioTrigger, AFallingBodySoundsTheArea) {
  TriggerRig r;
  // This entry goes through physics. The piece's lower edge starts at 1.85 and the area's top is
  // at 0.5, so the body has to fall 1.35 units before they touch.
  GameObject& piece = r.rig.scene().Create({.name = "Piece", .position = {0, 2, 0}});
  piece.AddComponent<Rigidbody2D>().SetMass(0.2f);
  piece.AddComponent<BoxCollider2D>().SetSize({0.3f, 0.3f});
  const int frames = r.rig.StepUntil([&] { return r.rig.spare().isPlaying(); }, 120);
  // StepUntil gives -1 when the limit of 120 frames passes without a sound.
  EXPECT_GT(frames, 0) << "never sounded";
  EXPECT_EQ(r.trigger->playedNumber, 1);
}

TEST(PlayAudioOnEnable, PlaysEachTimeItsObjectIsShownAndHidingSilencesIt) {
  SoundAsset chime{.name = "chime", .clips = {LevelClip(1.0f)}, .volume = 1};
  AudioRig rig;
  // Created hidden, so that the sound and source are set before the component is first enabled.
  GameObject& panel = rig.scene().Create({.name = "Panel", .active = false});
  PlayAudioOnEnable& onEnable = panel.AddComponent<PlayAudioOnEnable>();
  onEnable.sound = &chime;
  onEnable.audioSource = rig.spare();
  rig.Step();
  EXPECT_FALSE(rig.spare().isPlaying()) << "never shown yet";
  for (int showing = 1; showing <= 3; ++showing) {
    panel.SetActive(true);
    EXPECT_TRUE(rig.spare().isPlaying()) << "showing " << showing;
    rig.Step(3);
    panel.SetActive(false);
    rig.Step();
    EXPECT_FALSE(rig.spare().isPlaying()) << "hidden while the 1 s sound still ran";
    // Hiding also takes the clip off the source, so each showing has to set it again.
    EXPECT_EQ(rig.spare().clip, nullptr);
  }

  rig.manager().ToggleEffects(false);
  panel.SetActive(true);
  EXPECT_FALSE(rig.spare().isPlaying()) << "effects are off";
}

TEST(PlayAudioOnEnable, WithoutASoundOrSourceNothingPlays) {
  AudioRig rig;
  GameObject& silent = rig.scene().Create({.name = "Silent", .active = false});
  silent.AddComponent<PlayAudioOnEnable>().audioSource = rig.spare();
  GameObject& sourceless = rig.scene().Create({.name = "Sourceless", .active = false});
  sourceless.AddComponent<PlayAudioOnEnable>().sound = &rig.check;
  silent.SetActive(true);
  sourceless.SetActive(true);
  rig.Step();
  // Hiding is exercised too, since the disabling side has to cope with the same missing sound or
  // source.
  silent.SetActive(false);
  sourceless.SetActive(false);
  rig.Step();
  EXPECT_FALSE(rig.spare().isPlaying());
  // A component without a source must not fall back to the interface source.
  EXPECT_FALSE(rig.ui().isPlaying());
}

}  // namespace
}  // namespace jb::test
