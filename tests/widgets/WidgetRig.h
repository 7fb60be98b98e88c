#pragma once
// A small interface scene for the widgets' tests: the "CanvasUI" canvas, an audio manager whose interface
// source tells which click was played, and helpers that send a button the pointer's notifications one per frame.

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/device/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "support/SteppedScene.h"

namespace jb::test {

enum class Heard { Nothing, Click, BackClick };

class WidgetRig {
 public:
  // The sounds outlive the scene: they are declared before it.
  SoundAsset clickNext{.name = "clickNext", .clips = {Clip()}, .volume = 1};
  SoundAsset clickPrev{.name = "clickPrev", .clips = {Clip()}, .volume = 1};
  SoundAsset music{.name = "music", .clips = {Clip()}, .volume = 1, .loop = SoundLoop::LoopSelected};

  SteppedScene stepped;
  Scene& scene = stepped.scene();
  GameObject& canvas = MakeCanvas();
  AudioSource& ui = MakeAudio();

  // An interface rectangle centred at `centre` in canvas pixels (or in the middle of a parent rectangle).
  GameObject& Rect(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
    GameObject& o = scene.Create({.name = name, .parent = parent ? parent : &canvas});
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = parent ? Vector2{0.5f, 0.5f} : Vector2{0, 0};
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return o;
  }

  // Which click the interface source started since the last call (the source is stopped again).
  Heard TakeHeard() {
    if (!ui.isPlaying()) return Heard::Nothing;
    const Heard heard = ui.clip == clickPrev.clips[0] ? Heard::BackClick : Heard::Click;
    ui.Stop();
    return heard;
  }

  void Step(int frames = 1, double dt = 1.0 / 60.0) { stepped.Step(frames, dt); }

 private:
  static std::shared_ptr<AudioClip> Clip() {
    return AudioClip::FromSamples("click", std::vector<float>(48000, 0.25f), 1, 48000);  // 1 s: still playing
  }
  GameObject& MakeCanvas() {
    GameObject& o = scene.Create({.name = "CanvasUI"});
    o.AddComponent<RectTransform>();
    o.AddComponent<Canvas>();
    return o;
  }
  AudioSource& MakeAudio() {
    scene.System<AudioSystem>().UseOutput(AudioOutput::Null);
    AudioSource& source = scene.Create({.name = "UI"}).AddComponent<AudioSource>();
    // Configured before it wakes, as the scene builder does.
    GameObject& holder = scene.Create({.name = "AudioManager", .active = false});
    AudioManager& manager = holder.AddComponent<AudioManager>();
    manager.musicAudioSource = scene.Create({.name = "Music"}).AddComponent<AudioSource>();
    manager.music = &music;
    manager.uiAudioSource = source;
    manager.clickNextSound = &clickNext;
    manager.clickPrevSound = &clickPrev;
    holder.SetActive(true);
    return source;
  }
};

// The pointer's notifications as the event system sends them, for a handler driven by hand.
enum class Ptr { Enter, Exit, Down, Up };

template <class Button> void Send(Button& button, Ptr what, int pointerButton = 0) {
  PointerEventData data;
  data.button = pointerButton;
  switch (what) {
    case Ptr::Enter: button.OnPointerEnter(data); break;
    case Ptr::Exit: button.OnPointerExit(data); break;
    case Ptr::Down: button.OnPointerDown(data); break;
    case Ptr::Up: button.OnPointerUp(data); break;
  }
}

// A touch on the real pointer at a canvas point: the finger goes down in one frame and lifts in the next.
inline void TouchTap(WidgetRig& rig, Vector2 at) {
  Input::SetPointerPosition(at);
  Input::SetTouchCount(1);
  Input::SetPointerButton(0, true);
  rig.Step();
  Input::SetPointerButton(0, false);
  Input::SetTouchCount(0);
  rig.Step();
}

// A mouse click on the real pointer: moved there, pressed in one frame, released in the next.
inline void MouseClick(WidgetRig& rig, Vector2 at) {
  Input::SetPointerPosition(at);
  rig.Step();
  Input::SetPointerButton(0, true);
  rig.Step();
  Input::SetPointerButton(0, false);
  rig.Step();
}

}  // namespace jb::test
