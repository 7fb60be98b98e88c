#include "popups/SettingsPopup.h"

#include "audio/AudioManager.h"
#include "platform/core/RequireRef.h"
#include "session/GameManager.h"

namespace jb {

void SettingsPopup::Start() {
  RequireRefs("SettingsPopup", musicOn, "musicOn", soundOn, "soundOn", notifications, "notifications",
              vibration, "vibration");
}

void SettingsPopup::OnEnable() {
  AudioManager& audio = AudioManager::Instance();
  GameManager& gm = GameManager::Instance();
  // The values 1 and 0 count as the slider's ends in Update only if its range is 0 to 1.
  if (musicOn) musicOn->SetValueWithoutNotify(audio.musicOn ? 1.0f : 0.0f);
  if (soundOn) soundOn->SetValueWithoutNotify(audio.effectsOn ? 1.0f : 0.0f);
  if (vibration) vibration->SetIsOnWithoutNotify(gm.vibrationActive);
  if (notifications) notifications->SetIsOnWithoutNotify(gm.notificationsActive);
  // Taken from the owners, so the first Update finds no difference and switches nothing.
  wasMusicOn = audio.musicOn;
  wasSoundOn = audio.effectsOn;
  wasNotifications = gm.notificationsActive;
  wasVibration = gm.vibrationActive;
  // Whatever hangs on the sliders (labels, handle pictures) shows the state even when the value stayed.
  if (musicOn) musicOn->onValueChanged.Invoke(musicOn->value());
  if (soundOn) soundOn->onValueChanged.Invoke(soundOn->value());
}

void SettingsPopup::Update() {
  AudioManager& audio = AudioManager::Instance();
  GameManager& gm = GameManager::Instance();
  // Exact comparisons: a slider held between its ends switches nothing.
  if (musicOn) {
    // With a range of 0 to 1 and music on, dragging to 0.4 leaves it on; reaching 0 turns it off
    // once, and returning to 0.4 keeps it off.
    if (musicOn->value() == musicOn->maxValue && !wasMusicOn) {
      wasMusicOn = true;
      audio.ToggleMusic(true);
    }
    if (musicOn->value() == musicOn->minValue && wasMusicOn) {
      wasMusicOn = false;
      audio.ToggleMusic(false);
    }
  }
  if (soundOn) {
    if (soundOn->value() == soundOn->maxValue && !wasSoundOn) {
      wasSoundOn = true;
      audio.ToggleEffects(true);
    }
    if (soundOn->value() == soundOn->minValue && wasSoundOn) {
      wasSoundOn = false;
      audio.ToggleEffects(false);
    }
  }
  if (vibration) {
    if (vibration->isOn() && !wasVibration) {
      wasVibration = true;
      gm.vibrationActive = true;
    } else if (!vibration->isOn() && wasVibration) {
      wasVibration = false;
      gm.vibrationActive = false;
    }
  }
  // Vibration is only a flag, while notifications also need a call to schedule or disable them.
  if (notifications) {
    if (notifications->isOn() && !wasNotifications) {
      wasNotifications = true;
      gm.notificationsActive = true;
      gm.ScheduleNotifications();
    } else if (!notifications->isOn() && wasNotifications) {
      wasNotifications = false;
      gm.notificationsActive = false;
      gm.DisableNotifications();
    }
  }
}

}  // namespace jb
