#pragma once
// SatisfactionMeterUI: judges the drink while the blender fills. After every change of the tally it
// compares each recipe kind's amount with its target, adds a penalty for the hazards that went in, turns the
// lost steps into a quality of 0, 0.25, 0.5, 0.75 or 1, writes it into the open order's satisfactionLevel
// and shows it on the bar beside the customer's picture. A drop shakes the ticket ("SatisfactionHurt").
//
// The rule itself is the session's (session/Satisfaction.h), with the meter's `maximum` as its scale.

#include "customers/RangedProgressUI.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "session/SatisfactionMeterUIBase.h"

namespace jb {

class SatisfactionMeterUI : public ComponentOf<SatisfactionMeterUI, SatisfactionMeterUIBase> {
 public:
  Ref<Image> image;                // the current customer's picture
  Ref<RangedProgressUI> progress;  // the bar; its window is the scene's, the meter writes only ammount
  Ref<Animator> ticketAnimator;    // the ticket's animator
  int32_t negativity = 0;          // quality steps lost, recomputed by every Calculate

  // The scene's first wiring named the picture so; read only while `image` is not set.
  Ref<Image> avatarImage;

  // A new order is served: the bar back to 0.5, and the given picture shown (an invalid sprite shows the open
  // order's card picture; with no order the picture stays). Needs `progress` and a picture image.
  void ResetSatisfaction(const Sprite& avatar = {}) override;
  // Recomputes the quality from the open order's tally; does nothing while no order is open. Tally entries
  // of kinds the recipe does not hold have no target and are left out.
  void Calculate() override;

  // The quality for a number of lost steps: 0 -> 1, 1 -> 0.75, 2 -> 0.5, 3 -> 0.25, 4 or more -> 0.
  static float QualityFor(int32_t lostSteps);

  void Start() override;
  void OnCloned(const CloneMap& map) override;

 private:
  Image* PictureImage() const;
};

}  // namespace jb
