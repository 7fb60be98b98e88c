// AudioManager: start sounds and music, the interruption rule, the now-playing table, Random replays,
// the stored switches, and muting while the application is in the background.

#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include <set>

#include "AudioRig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace jb::test {
namespace {

// The frame counts in these tests rest on 60 frames a second, so a clip of 0.1 s lasts six frames.
// PlaySound and the interface calls act at once, while dropping finished entries, restarting the
// music, repeating Random sounds and applying the music switch wait for a frame, hence the calls
// to Step between an action and its check.
TEST(AudioManager, HelloAudioManager) {
  // At creation the manager plays each start sound on a new source of the camera's object, then the music.
  SoundAsset hum{.name = "hum", .clips = {LevelClip(0.5f)}, .volume = 0.2f, .loop = SoundLoop::LoopSelected};
  AudioRig rig({.startSounds = {&hum}});
  AudioManager& audio = rig.manager();
  EXPECT_EQ(&AudioManager::Instance(), &audio);

  EXPECT_TRUE(rig.musicSource().isPlaying());
  EXPECT_EQ(rig.musicSource().clip, rig.music.clips[0]);
  EXPECT_EQ(audio.Find(&rig.music), nullptr);  // the music is not in the table

  GameObject& camera = Camera::main()->gameObject();
  EXPECT_EQ(audio.startSoundsSource.get(), &camera);
  // One start sound gives one source; the music has its own and must not add another here.
  ASSERT_EQ(camera.GetComponents<AudioSource>().size(), 1u);
  AudioSource& humSource = *camera.GetComponent<AudioSource>();
  EXPECT_TRUE(humSource.isPlaying());
  EXPECT_TRUE(humSource.loop);
  ASSERT_NE(audio.Find(&hum), nullptr);
  EXPECT_EQ(audio.Find(&hum)->second.get(), &humSource);

  // A button click goes to the interface source and is recorded until it has finished.
  audio.Click(false);
  EXPECT_EQ(rig.ui().clip, rig.clickNext.clips[0]);
  EXPECT_TRUE(rig.ui().isPlaying());
  ASSERT_NE(audio.Find(&rig.clickNext), nullptr);
  // Six frames play the clip and the seventh drops its entry, so eight leave one to spare. The
  // looping hum must survive the same clean-up.
  rig.Step(8);
  EXPECT_EQ(audio.Find(&rig.clickNext), nullptr);
  EXPECT_NE(audio.Find(&hum), nullptr);
}

// The cases share one rig and no frame passes between them, so each sound arrives while the one
// before it is still playing and has to cut it off. The clip on the source then tells which sound
// was played last.
TEST(AudioManager, TheInterfaceOperationsPlayTheirSoundsOnTheInterfaceSource) {
  AudioRig rig;
  struct Case {
    const char* name;
    void (*call)(AudioManager&);
    // A pointer to member lets the table name a sound before the rig that holds it is at hand.
    SoundAsset AudioRig::*sound;
  };
  for (const Case c : {Case{"Click(false)", [](AudioManager& m) { m.Click(false); }, &AudioRig::clickNext},
                       Case{"Click(true)", [](AudioManager& m) { m.Click(true); }, &AudioRig::clickPrev},
                       Case{"Toggle", [](AudioManager& m) { m.Toggle(); }, &AudioRig::toggle},
                       Case{"Check", [](AudioManager& m) { m.Check(); }, &AudioRig::check}}) {
    SCOPED_TRACE(c.name);
    c.call(rig.manager());
    EXPECT_EQ(rig.ui().clip, (rig.*c.sound).clips[0]);
    EXPECT_TRUE(rig.ui().isPlaying());
  }
}

// ---- the switches and their stored keys

TEST(AudioManagerSwitches, AreReadFromTheStoreWhereOnlyOneMeansOn) {
  struct Case {
    // An empty value means that the key is absent from the store.
    std::optional<int32_t> musicOn, effectsOn;
    bool music, effects;
  };
  // A switch is on when its key is absent or holds exactly 1. Numbers such as 2 and -1 therefore
  // mean off, although they would count as true in a plain test for non-zero.
  const Case cases[] = {
      {std::nullopt, std::nullopt, true, true},  // first launch
      {0, 1, false, true},
      {2, 1, false, true},
      {1, 0, true, false},
      {1, -1, true, false},
      {0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "MusicOn " << c.musicOn.value_or(99) << " EffectsOn "
                                    << c.effectsOn.value_or(99));
    // Each case needs its own rig because the manager takes the switches from the store when it is
    // created.
    AudioRig rig({.storedMusicOn = c.musicOn, .storedEffectsOn = c.effectsOn});
    EXPECT_EQ(rig.manager().musicOn, c.music);
    EXPECT_EQ(rig.manager().effectsOn, c.effects);
    EXPECT_FALSE(rig.store().HasKey("MusicOn") && !c.musicOn);  // reading never writes the keys
  }
}

TEST(AudioManagerSwitches, ToggleMusicStoresTheKeyAndMutesTheRunningMusicFromTheNextFrame) {
  AudioRig rig;
  rig.Step();
  rig.manager().ToggleMusic(false);
  // The fallback of 7 is neither on nor off, so a key that was never written cannot pass for a
  // stored 0 or 1.
  EXPECT_EQ(rig.store().GetInt("MusicOn", 7), 0);
  // The call changes the switch and the store; the source itself is muted by the manager's next
  // frame.
  EXPECT_FALSE(rig.musicSource().mute);
  rig.Step();
  EXPECT_TRUE(rig.musicSource().mute);
  EXPECT_TRUE(rig.musicSource().isPlaying());  // silent, still running

  rig.manager().ToggleMusic(true);
  EXPECT_EQ(rig.store().GetInt("MusicOn", 7), 1);
  rig.Step();
  EXPECT_FALSE(rig.musicSource().mute);
}

TEST(AudioManagerSwitches, EffectsOffRefusesNewSoundsAndLetsPlayingOnesFinish) {
  AudioRig rig;
  SoundAsset whoosh{.name = "whoosh", .clips = {LevelClip(0.1f)}, .volume = 1};
  rig.manager().Click(false);
  rig.manager().ToggleEffects(false);
  EXPECT_EQ(rig.store().GetInt("EffectsOn", 7), 0);
  // Three frames are half of the click's six, so it has to be still playing if the switch left it
  // alone.
  rig.Step(3);
  EXPECT_TRUE(rig.ui().isPlaying());

  // The spare source is idle, so only the effects switch can be the reason for refusing this
  // sound. Check is then asked for on the busy interface source, whose clip must stay the click's.
  rig.manager().PlaySound(&whoosh, rig.spare());
  rig.manager().Check();
  EXPECT_FALSE(rig.spare().isPlaying());
  EXPECT_EQ(rig.manager().Find(&whoosh), nullptr);
  EXPECT_EQ(rig.ui().clip, rig.clickNext.clips[0]);

  rig.manager().ToggleEffects(true);
  EXPECT_EQ(rig.store().GetInt("EffectsOn", 7), 1);
  rig.manager().PlaySound(&whoosh, rig.spare());
  EXPECT_TRUE(rig.spare().isPlaying());
}

TEST(AudioManagerSwitches, WithEffectsOffAtCreationStartSoundsNeverPlayButTheMusicDoes) {
  SoundAsset hum{.name = "hum", .clips = {LevelClip(0.5f)}, .volume = 1, .loop = SoundLoop::LoopSelected};
  SoundAsset birds{.name = "birds", .clips = {LevelClip(0.1f)}, .volume = 1, .loop = SoundLoop::Random};
  // Both switches are off, which shows the difference between them: effects off keeps a sound from
  // starting, while music off lets the music start and only mutes it.
  AudioRig rig({.storedMusicOn = 0, .storedEffectsOn = 0, .startSounds = {&hum, &birds}});
  EXPECT_TRUE(rig.manager().nowPlaying.empty());
  EXPECT_TRUE(rig.musicSource().isPlaying());

  rig.manager().ToggleEffects(true);
  // Three seconds is longer than the pause of a Random sound, so birds would be heard by now if it
  // had been entered in the table at creation. Turning the effects on later does not make up for
  // start sounds that were refused.
  rig.Step(180);
  for (AudioSource* source : Camera::main()->gameObject().GetComponents<AudioSource>())
    EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(rig.musicSource().isPlaying());
  EXPECT_TRUE(rig.musicSource().mute);
}

// ---- the interruption rule

TEST(AudioManagerInterruption, ANewRequestCutsOffWhatThePlayingSourceAllows) {
  struct Case {
    const char* name;
    bool firstThroughManager;  // else the source was started directly, so it has no owner
    bool firstInterruptible;
    // The first clip lasts six frames: after two it is still playing, after seven it has finished.
    int framesBetween;
    bool secondPlays;
  };
  const Case cases[] = {
      {"interruptible owner, still playing", true, true, 2, true},
      {"non-interruptible owner, still playing", true, false, 2, false},
      {"non-interruptible owner, finished", true, false, 7, true},
      {"no owner, still playing", false, false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundAsset first{.name = "first", .clips = {LevelClip(0.1f)}, .volume = 1, .interruptible = c.firstInterruptible};
    SoundAsset second{.name = "second", .clips = {LevelClip(0.5f)}, .volume = 1};
    AudioRig rig;
    if (c.firstThroughManager) {
      rig.manager().PlaySound(&first, rig.ui());
    } else {
      // Starting the source without the manager leaves no entry in the table, so nothing can
      // refuse the next sound even though the source is busy.
      first.ConfigureAudioSource(rig.ui());
      rig.ui().Play();
    }
    rig.Step(c.framesBetween);
    rig.manager().PlaySound(&second, rig.ui());
    // Comparing with the expected answer covers both outcomes: a refused sound must leave the clip
    // on the source unchanged and must not appear in the table.
    EXPECT_EQ(rig.ui().clip == second.clips[0], c.secondPlays);
    EXPECT_EQ(rig.manager().Find(&second) != nullptr, c.secondPlays);
    if (c.secondPlays) {
      EXPECT_TRUE(rig.ui().isPlaying());
      EXPECT_EQ(rig.ui().time(), 0.0f);  // from the start, at once
    }
  }
}

TEST(AudioManagerInterruption, ANonInterruptibleSoundSilencesEveryRequestOnItsSourceUntilItEnds) {
  AudioRig rig;
  SoundAsset blend{.name = "blend", .clips = {LevelClip(0.1f)}, .volume = 1, .interruptible = false};
  SoundAsset throwSound{.name = "throw", .clips = {LevelClip(0.1f)}, .volume = 1};
  AudioManager& audio = rig.manager();
  audio.PlaySound(&blend, rig.ui());
  rig.Step(2);
  audio.PlaySound(&throwSound, rig.ui());
  audio.Click(false);
  audio.Click(true);
  audio.Toggle();
  audio.Check();
  EXPECT_EQ(rig.ui().clip, blend.clips[0]);
  // The five refused requests leave no entries behind; the one that counts is blend's own.
  EXPECT_EQ(audio.nowPlaying.size(), 1u);

  audio.PlaySound(&throwSound, rig.spare());  // another source is free
  EXPECT_TRUE(rig.spare().isPlaying());

  // The source is free as soon as it is silent. The entry of a finished sound stays for one more
  // frame, so the click that follows cannot depend on blend having left the table.
  rig.StepUntil([&] { return !rig.ui().isPlaying(); });
  audio.Click(false);
  EXPECT_EQ(rig.ui().clip, rig.clickNext.clips[0]);
  EXPECT_TRUE(rig.ui().isPlaying());
}

TEST(AudioManagerInterruption, TheFirstEntryNamingASourceOwnsIt) {
  AudioRig rig;
  SoundAsset chime{.name = "chime", .clips = {LevelClip(1.0f)}, .volume = 1};
  SoundAsset blend{.name = "blend", .clips = {LevelClip(1.0f)}, .volume = 1, .interruptible = false};
  SoundAsset click{.name = "click", .clips = {LevelClip(0.1f)}, .volume = 1};
  AudioManager& audio = rig.manager();
  audio.PlaySound(&chime, rig.ui());
  // Chime may be interrupted, so blend takes over the source. Chime's entry is not dropped,
  // because an entry is judged by whether its source is playing, not by which clip is on it.
  audio.PlaySound(&blend, rig.ui());  // chime's entry stays first for the source while it plays
  rig.Step(2);
  ASSERT_EQ(rig.ui().clip, blend.clips[0]);
  // The source now plays blend, which refuses interruption, but two entries name it and the
  // earlier one, chime, decides. Chime allows the interruption, so the click plays; if the later
  // entry decided, it would be refused.
  audio.PlaySound(&click, rig.ui());
  EXPECT_EQ(rig.ui().clip, click.clips[0]);
}

TEST(AudioManagerInterruption, AnExistingEntryKeepsItsFirstSource) {
  AudioRig rig;
  SoundAsset pop{.name = "pop", .clips = {LevelClip(0.5f)}, .volume = 1};
  rig.manager().PlaySound(&pop, rig.ui());
  // The table has one entry for each sound. Playing the sound again on another source starts that
  // source but neither adds an entry nor moves the existing one, so the table still points to the
  // first source.
  rig.manager().PlaySound(&pop, rig.spare());
  EXPECT_TRUE(rig.spare().isPlaying());
  ASSERT_NE(rig.manager().Find(&pop), nullptr);
  EXPECT_EQ(rig.manager().Find(&pop)->second.get(), &rig.ui());
  EXPECT_EQ(rig.manager().nowPlaying.size(), 1u);
}

TEST(AudioManagerInterruption, PlayingEnablesADisabledSource) {
  AudioRig rig;
  // A request on a disabled source is not dropped: the source is switched on first and then
  // played.
  rig.ui().SetEnabled(false);
  rig.manager().Click(false);
  EXPECT_TRUE(rig.ui().enabled());
  EXPECT_TRUE(rig.ui().isPlaying());
}

// ---- the now-playing table

TEST(AudioManagerTable, ANoLoopSoundLeavesInTheFirstFrameItsSourceIsSilent) {
  AudioRig rig;
  rig.manager().Click(false);  // 0.1 s: its last samples are mixed at the end of the sixth frame
  // The manager looks at its table before the frame's sound is mixed. In the sixth frame it still
  // sees the source playing, the clip then runs out, and only the seventh frame finds the source
  // silent and removes the entry.
  rig.Step(6);
  EXPECT_FALSE(rig.ui().isPlaying());
  EXPECT_NE(rig.manager().Find(&rig.clickNext), nullptr);
  rig.Step();
  EXPECT_EQ(rig.manager().Find(&rig.clickNext), nullptr);
}

TEST(AudioManagerTable, ALoopSelectedSoundStaysWhileItsSourceExists) {
  AudioRig rig;
  SoundAsset hum{.name = "hum", .clips = {LevelClip(0.1f)}, .volume = 1, .loop = SoundLoop::LoopSelected};
  rig.manager().PlaySound(&hum, rig.spare());
  // Two seconds is twenty times the length of the clip, so only looping can keep the source
  // playing.
  rig.Step(120);
  EXPECT_TRUE(rig.spare().isPlaying());
  rig.spare().Stop();  // its loop flag still marks it as looping
  rig.Step(10);
  EXPECT_NE(rig.manager().Find(&hum), nullptr);

  // With its source gone the entry has nothing left to point to. Two frames leave room for the
  // destruction to take effect and for the manager to notice it.
  rig.scene().Destroy(*rig.scene().Find("Spare"));
  rig.Step(2);
  EXPECT_EQ(rig.manager().Find(&hum), nullptr);
}

TEST(AudioManagerTable, CleanEmptiesTheTable) {
  AudioRig rig;
  SoundAsset hum{.name = "hum", .clips = {LevelClip(0.1f)}, .volume = 1, .loop = SoundLoop::LoopSelected};
  rig.manager().PlaySound(&hum, rig.spare());
  rig.manager().Click(false);
  // One looping sound and one that plays once are in the table, so both kinds have to go.
  rig.manager().Clean();
  EXPECT_TRUE(rig.manager().nowPlaying.empty());
  EXPECT_TRUE(rig.spare().isPlaying());  // forgetting does not stop anything
}

// ---- Random sounds

TEST(AudioManagerRandom, PlaysAgainOnTheSameSourceAfterItsPauseWithNewDraws) {
  AudioRig rig;
  // Two clips and a random pitch give each replay two things to draw, which the set of pairs below
  // records.
  SoundAsset birds{.name = "birds",
                   .clips = {LevelClip(0.1f), LevelClip(0.15f)},
                   .volume = 1,
                   .randomizePitch = true,
                   .loop = SoundLoop::Random,
                   .waitBeforeNextRandom = 1.0f};
  rig.manager().PlaySound(&birds, rig.spare());
  // The manager does the repeating. If the source looped by itself it would never fall silent, and
  // the pause would never begin.
  EXPECT_FALSE(rig.spare().loop);

  std::set<std::pair<AudioClip*, float>> draws{{rig.spare().clip.get(), rig.spare().pitch}};
  for (int round = 0; round < 6; ++round) {
    // A count of 0 would mean that the source was silent when the round began, so that the replay
    // before it had not been heard.
    ASSERT_GT(rig.StepUntil([&] { return !rig.spare().isPlaying(); }), 0);
    const int silent = rig.StepUntil([&] { return rig.spare().isPlaying(); });
    EXPECT_NEAR(silent, 61, 2) << "about one second of game time";  // the frame it is noticed, then 60 frames
    draws.emplace(rig.spare().clip.get(), rig.spare().pitch);
    EXPECT_NE(rig.manager().Find(&birds), nullptr);
  }
  // Seven draws are recorded, the first play and six replays. Two clips with one pitch each could
  // give no more than two pairs, so four or more show that the pitch is drawn anew as well. Not
  // all seven have to differ.
  EXPECT_GT(draws.size(), 3u);
}

TEST(AudioManagerRandom, ThePauseStandsStillAtTimeScaleZero) {
  AudioRig rig;
  SoundAsset birds{.name = "birds", .clips = {LevelClip(0.1f)}, .volume = 1, .loop = SoundLoop::Random};
  rig.manager().PlaySound(&birds, rig.spare());
  // This stops at the frame in which the source falls silent, before any of the pause has been
  // counted.
  rig.StepUntil([&] { return !rig.spare().isPlaying(); });
  Time::SetTimeScale(0);
  // At normal speed 300 frames would be five seconds, enough for several replays. The pause adds
  // up game time, which does not advance at scale 0, so the accumulator stays at exactly zero.
  rig.Step(300);
  EXPECT_FALSE(rig.spare().isPlaying());
  EXPECT_EQ(rig.manager().waitBeforeNextRandomCurrent, 0.0f);
  // The time scale is global and has to be put back. The whole pause is still ahead, about 60
  // frames.
  Time::SetTimeScale(1);
  EXPECT_NEAR(rig.StepUntil([&] { return rig.spare().isPlaying(); }), 60, 2);
}

TEST(AudioManagerRandom, WithEffectsOffThePauseStillResetsAndTheSoundWaits) {
  AudioRig rig;
  SoundAsset birds{.name = "birds", .clips = {LevelClip(0.1f)}, .volume = 1, .loop = SoundLoop::Random};
  rig.manager().PlaySound(&birds, rig.spare());
  rig.StepUntil([&] { return !rig.spare().isPlaying(); });
  rig.manager().ToggleEffects(false);
  // 200 frames are more than three seconds, so the pause of one second runs out three times. Each
  // time it must go back to zero without a replay, and so it is never seen at 1 or above after a
  // frame.
  for (int i = 0; i < 200; ++i) {
    rig.Step();
    ASSERT_FALSE(rig.spare().isPlaying());
    ASSERT_LT(rig.manager().waitBeforeNextRandomCurrent, 1.0f);
  }
  EXPECT_NE(rig.manager().Find(&birds), nullptr);
  rig.manager().ToggleEffects(true);
  // The pause kept running in circles, so the effects may come back at any point of it. At most
  // one full pause is left, 60 frames, with two frames of tolerance.
  EXPECT_LE(rig.StepUntil([&] { return rig.spare().isPlaying(); }), 62);
}

TEST(AudioManagerRandom, SilentRandomSoundsShareOnePause) {
  // Both add each frame to the one accumulator, so the first reaches its wait in half the time.
  AudioRig rig;
  SoundAsset birds{.name = "birds", .clips = {LevelClip(0.1f)}, .volume = 1, .loop = SoundLoop::Random};
  SoundAsset wind{.name = "wind", .clips = {LevelClip(0.1f)}, .volume = 1, .loop = SoundLoop::Random};
  rig.manager().PlaySound(&birds, rig.spare());
  rig.manager().PlaySound(&wind, rig.ui());
  // Both clips are equally long and start together, so waiting for one of them to fall silent is
  // enough for both.
  rig.StepUntil([&] { return !rig.spare().isPlaying(); });
  // Each silent sound adds 1/60 s a frame. Two of them fill a pause of one second in about 30
  // frames, and one more frame goes to noticing the silence.
  EXPECT_NEAR(rig.StepUntil([&] { return rig.spare().isPlaying(); }), 31, 2);
  // The sound that plays uses up the shared pause, so the other has to wait for it to fill again.
  EXPECT_FALSE(rig.ui().isPlaying());
}

// ---- the music

TEST(AudioManagerMusic, WhateverStopsTheMusicItStartsAgainFromTheBeginningNextFrame) {
  AudioRig rig;
  // Twenty frames take the music about 0.33 s into its clip. Had it been resumed instead of
  // restarted, the position checked below would be near 0.35 s and not 1/60 s.
  rig.Step(20);
  rig.musicSource().Stop();
  rig.Step();
  EXPECT_TRUE(rig.musicSource().isPlaying());
  EXPECT_NEAR(rig.musicSource().time(), 1.0f / 60, 1e-3f);  // one frame into its clip

  rig.manager().ToggleEffects(false);  // not subject to the effects switch
  rig.musicSource().Stop();
  rig.Step();
  EXPECT_TRUE(rig.musicSource().isPlaying());
}

TEST(AudioManagerMusic, PlayMusicMakesItsSourceTheMusicSource) {
  AudioRig rig;
  rig.manager().PlayMusic(&rig.music, rig.spare());
  EXPECT_EQ(rig.manager().musicAudioSource.get(), &rig.spare());
  EXPECT_TRUE(rig.spare().isPlaying());
  EXPECT_TRUE(rig.spare().loop);
  // The switch must follow the music to its new source: the frame after it mutes the spare source,
  // which has become the music source.
  rig.manager().ToggleMusic(false);
  rig.Step();
  EXPECT_TRUE(rig.spare().mute);
}

// ---- focus and pause

TEST(AudioManagerBackground, LosingFocusOrPausingMutesEverySourceAndComingBackUnmutes) {
  using Send = void (Scene::*)(bool);
  struct Case {
    const char* name;
    Send send;
    // The argument that means going away differs: false for focus, true for pause. Its opposite
    // means coming back.
    bool away;
  };
  for (const Case c : {Case{"focus", &Scene::SendApplicationFocus, false},
                       Case{"pause", &Scene::SendApplicationPause, true}}) {
    SCOPED_TRACE(c.name);
    AudioRig rig;
    // Muting has to reach sources on inactive objects too, so one of the three is switched off.
    rig.scene().Find("Spare")->SetActive(false);
    rig.manager().Click(false);
    (rig.scene().*c.send)(c.away);
    for (const char* object : {"Music", "UI", "Spare"}) EXPECT_TRUE(rig.Source(object).mute) << object;
    // The manager also sets the music's mute in each frame from the music switch, which is on
    // here. Those frames must not make the music audible while the application is away.
    rig.Step(30);  // frames still run in the background: the music keeps running, silent
    EXPECT_TRUE(rig.musicSource().mute);
    EXPECT_TRUE(rig.musicSource().isPlaying());
    (rig.scene().*c.send)(!c.away);
    for (const char* object : {"Music", "UI", "Spare"}) EXPECT_FALSE(rig.Source(object).mute) << object;
  }
}

TEST(AudioManagerBackground, WithMusicOffTheMusicIsAudibleForAtMostOneFrameAfterComingBack) {
  AudioRig rig({.storedMusicOn = 0});
  // The stored switch reaches the source in the first frame, not at creation.
  rig.Step();
  ASSERT_TRUE(rig.musicSource().mute);
  rig.scene().SendApplicationFocus(false);
  rig.scene().SendApplicationFocus(true);
  // Coming back unmutes every source at once without looking at the music switch; the next frame
  // applies the switch again.
  EXPECT_FALSE(rig.musicSource().mute);
  rig.Step();
  EXPECT_TRUE(rig.musicSource().mute);
}

TEST(AudioManagerBackground, MutePauseHoldsTheMarkedSoundsAndTheMusicUntilResumePause) {
  AudioRig rig;
  // Chatter keeps the default for stopOnPause, which lets the pause hold it; bell opts out and
  // must play on.
  SoundAsset chatter{.name = "chatter", .clips = {LevelClip(1.0f)}, .volume = 1};
  SoundAsset bell{.name = "bell", .clips = {LevelClip(1.0f)}, .volume = 1, .stopOnPause = false};
  rig.manager().PlaySound(&chatter, rig.ui());
  rig.manager().PlaySound(&bell, rig.spare());
  rig.Step(6);
  const float heldAt = rig.ui().time();
  rig.manager().MutePause();
  // Bell has then played 36 frames, 0.6 s of its 1 s, so it cannot have ended by itself.
  rig.Step(30);
  EXPECT_TRUE(rig.ui().isPaused());
  // A held source is not playing, yet the clean-up must not take it for a finished one and drop
  // its entry.
  EXPECT_NE(rig.manager().Find(&chatter), nullptr);
  EXPECT_TRUE(rig.spare().isPlaying());
  EXPECT_TRUE(rig.musicSource().isPaused());  // not restarted while paused

  rig.manager().ResumePause();
  EXPECT_TRUE(rig.ui().isPlaying());
  // No frame has run since the resume, so the position must be exactly the one at which the sound
  // was held.
  EXPECT_FLOAT_EQ(rig.ui().time(), heldAt);
  EXPECT_TRUE(rig.musicSource().isPlaying());
  EXPECT_TRUE(rig.manager().pausedSources.empty());
}

// ---- configuration errors

TEST(AudioManagerErrors, MissingSoundsSourcesOrClipsWarnAndPlayNothing) {
  AudioRig rig;
  SoundAsset hollow{.name = "hollow", .volume = 1};
  SoundAsset song{.name = "song", .clips = {LevelClip(1.0f)}, .volume = 1};
  // A valid sound is playing first, so that the failing calls have something they could wrongly
  // cut off.
  rig.manager().PlaySound(&song, rig.ui());
  rig.Step();

  // The capture begins after the set-up, so the four warnings counted below come from the four
  // failing calls alone.
  LogCapture log;
  rig.manager().PlaySound(nullptr, rig.spare());
  // This call has two faults, no source and no clips, but may add just one warning: the first
  // check that fails ends it.
  rig.manager().PlaySound(&hollow, nullptr);
  rig.manager().PlaySound(&hollow, rig.ui());
  rig.manager().PlayMusic(nullptr, rig.spare());
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_TRUE(log.Contains("hollow"));
  EXPECT_TRUE(rig.ui().isPlaying());  // an asset that cannot play does not cut the playing one off
  EXPECT_EQ(rig.ui().clip, song.clips[0]);
  EXPECT_FALSE(rig.spare().isPlaying());
  // A failed PlayMusic must not hand the music over to the spare source.
  EXPECT_EQ(rig.manager().musicAudioSource.get(), &rig.musicSource());
  EXPECT_EQ(rig.manager().nowPlaying.size(), 1u);
}

TEST(AudioManagerErrors, WithoutACameraOrMusicTheSceneStillRuns) {
  SoundAsset hum{.name = "hum", .clips = {LevelClip(0.5f)}, .volume = 1};
  // Here the capture has to exist before the rig, because the warnings are given while the manager
  // is being created.
  LogCapture log;
  AudioRig rig({.camera = false, .music = false, .startSounds = {&hum}});
  EXPECT_TRUE(log.Contains("camera"));
  EXPECT_TRUE(log.Contains("music"));
  // With no camera there is no object to carry the start sounds, so hum is neither played nor
  // entered in the table.
  EXPECT_EQ(rig.manager().startSoundsSource.get(), nullptr);
  EXPECT_TRUE(rig.manager().nowPlaying.empty());
  // The manager's work in each frame includes restarting silent music; with no music configured it
  // has to pass over that and leave the rest working, as the click shows.
  rig.Step(10);
  rig.manager().Click(false);
  EXPECT_TRUE(rig.ui().isPlaying());
  EXPECT_FALSE(rig.musicSource().isPlaying());
}

}  // namespace
}  // namespace jb::test
