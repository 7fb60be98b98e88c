#pragma once
// SettingsPopup: music and sound as two sliders used as switches (on at their maximum, off at their
// minimum; anything between changes nothing), notifications and vibration as toggles. Each showing loads
// the controls from the owners of the settings; while shown it passes every change on the frame after the
// control moved: music and sound to the audio manager (which stores them at once), vibration and
// notifications to the session (stored when it is destroyed). The popup stores nothing itself.

#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "popups/Popup.h"

namespace jb {

class SettingsPopup : public ComponentOf<SettingsPopup, Popup> {
 public:
  Ref<Slider> musicOn;
  Ref<Slider> soundOn;
  Ref<Toggle> notifications;
  Ref<Toggle> vibration;

  bool wasMusicOn = false;
  bool wasSoundOn = false;
  bool wasNotifications = false;
  bool wasVibration = false;

  void OnEnable() override;
  void Update() override;

  // Checks the scene's references (RequireRef).
  void Start() override;
};

}  // namespace jb
