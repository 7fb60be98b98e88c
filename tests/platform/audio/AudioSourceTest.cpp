// AudioSource in a scene: the audio system, the null device stepping with the clock, and the source's life.

#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestKit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// A scene with one object "Speaker" holding a source; the null device records what is mixed.
class AudioScene : public ::testing::Test {
 protected:
  // The null output is selected before nullDevice() is dereferenced, and capture is switched on
  // before any test steps, so TakeCapture sees sound from the first stepped frame.
  AudioScene()
      : stepped_([](Scene& scene) { scene.Create({.name = "Speaker"}).AddComponent<AudioSource>(); }) {
    stepped_.scene().Build();
    audio().UseOutput(AudioOutput::Null);
    audio().nullDevice()->SetCapture(true);
  }

  Scene& scene() { return stepped_.scene(); }
  AudioSystem& audio() { return scene().System<AudioSystem>(); }
  // Looks the object up by name on every call and dereferences the result, so it must not be used
  // once "Speaker" has been destroyed.
  AudioSource& source() { return *scene().Find("Speaker")->GetComponent<AudioSource>(); }
  void Step(int frames = 1) { stepped_.Step(frames); }  // 1/60 s = 800 frames each
  // Returns the sound since the last call and empties the recording. Tests also call it and ignore
  // the result, to throw away what was heard before the moment they want to measure.
  std::vector<float> TakeCapture() {
    std::vector<float> out = audio().nullDevice()->capture();
    audio().nullDevice()->ClearCapture();
    return out;
  }

  SteppedScene stepped_;
};

TEST_F(AudioScene, HelloAudio) {
  // A clip, a source, Play: the null device mixes a frame's worth of sound at the end of each frame.
  AudioSource& speaker = source();
  speaker.clip = SineClip(440, 1.0);
  speaker.volume = 0.5f;
  speaker.Play();
  EXPECT_TRUE(speaker.isPlaying());

  Step(30);
  const std::vector<float> heard = TakeCapture();
  EXPECT_EQ(heard.size(), 30u * 800u * 2u);
  // Half a second is measured, so each counted crossing is worth 2 Hz; the tolerance of 5 allows
  // for a partial cycle at either end.
  EXPECT_NEAR(Frequency(heard), 440, 5);
  EXPECT_NEAR(Peak(heard), 0.5f, 0.01f);
  EXPECT_NEAR(speaker.time(), 0.5f, 1e-4f);
}

TEST_F(AudioScene, PitchTwoPlaysAnOctaveUp) {
  source().clip = SineClip(440, 2.0);
  source().pitch = 2;
  source().Play();
  // One second at pitch 2 uses exactly the two seconds the clip holds, so the whole capture
  // contains sound even without looping.
  Step(60);
  EXPECT_NEAR(Frequency(TakeCapture()), 880, 9);
}

TEST_F(AudioScene, ANonLoopingClipEndsAfterItsLengthOfFrames) {
  source().clip = ConstantClip(0.5f, 4800);  // 0.1 s: six frames of 1/60 s
  source().Play();
  // Five frames mix 4000 of the 4800 clip frames; the sixth reaches the end exactly and must stop
  // the source in that same step.
  Step(5);
  EXPECT_TRUE(source().isPlaying());
  Step(1);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(source().time(), 0.0f);
  const std::vector<float> heard = TakeCapture();
  // The left value of the clip's last frame, which shows that the sound was not cut off early.
  EXPECT_EQ(heard[2 * 4799], 0.5f);
  Step(2);
  EXPECT_EQ(Peak(TakeCapture()), 0.0f);
}

TEST_F(AudioScene, ALoopingClipKeepsPlayingAndWraps) {
  source().clip = ConstantClip(0.5f, 4800);
  source().loop = true;
  source().Play();
  Step(7);  // 5600 frames: 800 into the second time round
  EXPECT_TRUE(source().isPlaying());
  EXPECT_NEAR(source().time(), 800.0f / 48000.0f, 1e-6f);
  // Starts 100 clip frames before the wrap at 4800 and runs 800 frames beyond it.
  EXPECT_EQ(Peak(TakeCapture(), 2 * 4700), 0.5f);
}

TEST_F(AudioScene, StopSilencesAndRewinds) {
  source().clip = SineClip(440, 1.0);
  source().Play();
  Step(3);
  source().Stop();
  // Discards the three frames heard before Stop, so the peak below measures only what follows.
  TakeCapture();
  Step(3);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(source().time(), 0.0f);
  EXPECT_EQ(Peak(TakeCapture()), 0.0f);
}

TEST_F(AudioScene, PauseHoldsThePositionAndUnPauseResumesFromIt) {
  source().clip = SineClip(440, 1.0);
  source().Play();
  Step(6);
  source().Pause();
  // Six frames put this at about 0.1 s. The position must stay exactly equal while paused, and
  // three frames after UnPause add 0.05 s.
  const float held = source().time();
  TakeCapture();
  Step(6);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_TRUE(source().isPaused());
  EXPECT_EQ(source().time(), held);
  EXPECT_EQ(Peak(TakeCapture()), 0.0f);

  source().UnPause();
  Step(3);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_NEAR(source().time(), held + 0.05f, 1e-4f);
  EXPECT_GT(Peak(TakeCapture()), 0.9f);
}

TEST_F(AudioScene, FieldChangesAreHeardFromTheNextFrame) {
  source().clip = SineClip(440, 2.0);
  source().loop = true;
  source().Play();
  Step(3);
  // The fields are plain members with no call to announce a change, so a new value shows up in the
  // sound only after the next Step.
  source().mute = true;
  TakeCapture();
  Step(3);
  EXPECT_EQ(Peak(TakeCapture()), 0.0f);
  EXPECT_TRUE(source().isPlaying()) << "muted, not stopped";
  source().mute = false;
  source().volume = 0.25f;
  Step(3);
  EXPECT_NEAR(Peak(TakeCapture()), 0.25f, 0.01f);

  audio().SetMasterVolume(0.5f);
  Step(3);
  // The source's 0.25 times the master's 0.5.
  EXPECT_NEAR(Peak(TakeCapture()), 0.125f, 0.01f);
}

TEST_F(AudioScene, SoundKeepsPlayingWhileGameTimeIsStopped) {
  Time::SetTimeScale(0);
  source().clip = SineClip(440, 1.0);
  source().Play();
  Step(6);
  EXPECT_NEAR(source().time(), 0.1f, 1e-4f);
  // The time scale is shared by the whole process, so it is put back for the tests that follow.
  Time::SetTimeScale(1);
}

TEST_F(AudioScene, ADisabledSourceStopsAndCannotStart) {
  source().clip = SineClip(440, 1.0);
  source().loop = true;
  source().Play();
  Step(2);
  source().SetEnabled(false);
  EXPECT_FALSE(source().isPlaying());
  // Play on a disabled source is ignored. The silence checked below covers the loop too, which
  // would otherwise still be sounding.
  source().Play();
  EXPECT_FALSE(source().isPlaying());
  TakeCapture();
  Step(2);
  EXPECT_EQ(Peak(TakeCapture()), 0.0f);

  // Keeping a reference means the last check needs no lookup by name once the object is inactive.
  AudioSource& speaker = source();
  speaker.SetEnabled(true);
  speaker.Play();
  EXPECT_TRUE(speaker.isPlaying());
  speaker.gameObject().SetActive(false);  // deactivating the object stops it as well
  EXPECT_FALSE(speaker.isPlaying());
}

TEST_F(AudioScene, PlayOnAwakeStartsWhenEnabled) {
  // The source was already enabled when the scene was built, before it had a clip. Switching it
  // off while the fields are set makes the later SetEnabled(true) the moment playOnAwake acts.
  source().SetEnabled(false);
  source().clip = SineClip(440, 1.0);
  source().playOnAwake = true;
  source().SetEnabled(true);
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(AudioScene, DestroyingASourceSilencesItAndFreesItsVoice) {
  source().clip = SineClip(440, 1.0);
  source().loop = true;
  source().Play();
  Step(2);
  EXPECT_EQ(audio().mixer().voiceCount(), 1u);
  // Destroy is deferred, so a Step is needed before the voice is gone. The voice count shows that
  // it was released and not just silenced.
  scene().Destroy(*scene().Find("Speaker"));
  Step(1);  // destroyed at the end of this frame, before the mix
  TakeCapture();
  Step(2);
  EXPECT_EQ(Peak(TakeCapture()), 0.0f);
  EXPECT_EQ(audio().mixer().voiceCount(), 0u);
}

TEST_F(AudioScene, AnInstantiatedCopyPlaysOnItsOwnVoice) {
  source().clip = SineClip(440, 1.0);
  source().Play();
  Step(3);
  // The original is playing when it is copied, but the copy starts out stopped. Stopping the
  // original afterwards leaves the copy running, so the two cannot share a voice.
  AudioSource& copy = scene().Instantiate(source());
  EXPECT_FALSE(copy.isPlaying());
  copy.Play();
  source().Stop();
  EXPECT_TRUE(copy.isPlaying());
  EXPECT_EQ(audio().mixer().voiceCount(), 2u);
}

TEST_F(AudioScene, SetTimeStartsPlayFromThatPosition) {
  source().clip = SineClip(440, 1.0);
  source().SetTime(0.5f);
  // Play does not rewind a position set beforehand: 0.5 s plus six frames gives 0.6 s.
  source().Play();
  Step(6);
  EXPECT_NEAR(source().time(), 0.6f, 1e-4f);
  source().SetTime(5.0f);  // past the end: the last frame
  EXPECT_LT(source().time(), 1.0f);
}

TEST(AudioDevices, NoSdlDeviceWarnsAndFallsBackToTheNullDevice) {
  SteppedScene stepped;
  LogCapture log;
  // Names a driver that does not exist so that opening SDL audio fails on any machine. The
  // variable is removed straight after UseOutput so that later tests don't inherit it.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioSystem& audio = stepped.scene().System<AudioSystem>();
  audio.UseOutput(AudioOutput::Sdl);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(audio.usingNullDevice());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
}

TEST(AudioDevices, TheSdlCallbackPullsFromTheMixer) {
  // SDL's dummy driver runs a real audio thread without a sound card; the game thread only asks the mixer.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer mixer;
  const VoiceId v = mixer.AddVoice();
  // Ten seconds of sound outlast the five-second deadline below at normal speed, so the voice
  // should not end and rewind while its position is being polled.
  mixer.SetClip(v, SineClip(440, 10.0));
  mixer.Play(v);
  std::string error;
  auto device = SdlAudioDevice::Open(mixer, error);
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(device, nullptr) << error;
  EXPECT_FALSE(device->isNull());
  // The deadline turns a device that never calls back into a failed check instead of an endless
  // wait. The loop normally ends much earlier, once 0.05 s has been mixed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.Position(v) < 0.05 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(mixer.Position(v), 0.05);
  EXPECT_GT(device->framesMixed(), 0);
  device.reset();  // closes the device; the mixer is no longer called
  const double after = mixer.Position(v);
  // Gives a callback that was still running time to move the position; exact equality then shows
  // that none did.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(mixer.Position(v), after);
}

}  // namespace
}  // namespace jb::test
