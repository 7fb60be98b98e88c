#pragma once
// AdOverlay: the marker on the root of a test advert on screen (the object "AdOverlay"), so that whoever
// drives the game (a test, the autoplayer) can tell that an advert is showing and of which kind. The skip
// control is the object "AdSkipButton" under it, the countdown the label "AdCountdown"; the banner strip is the
// object "AdBanner". LocalAdNetwork builds and removes them; nothing here acts on its own.

#include <string>

#include "platform/core/Component.h"

namespace jb {

class AdOverlay : public ComponentOf<AdOverlay> {
 public:
  static constexpr const char* kObjectName = "AdOverlay";
  static constexpr const char* kSkipButtonName = "AdSkipButton";
  static constexpr const char* kCountdownName = "AdCountdown";
  static constexpr const char* kBannerName = "AdBanner";

  bool rewarded = false;     // a rewarded video, or a plain full-screen advert
  std::string placementId;   // the placement being shown
  float secondsLeft = 0;     // of the countdown, as last shown
  // 1 for the run's first advert, 2 for the next, ...; an overlay built again after a reload keeps its
  // advert's number, so counting distinct numbers counts adverts.
  int advertNumber = 0;
};

}  // namespace jb
