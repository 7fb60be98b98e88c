#pragma once
// HeldDrink: the drink in the customer's hand on their card. It appears once the card has tasted the drink,
// in the colour of the kind the drink holds most of, and stays until the card leaves; a customer who gave up
// waiting never got one.

#include <memory>
#include <utility>
#include <vector>

#include "customers/OrderUI.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace jb {

class HeldDrink : public ComponentOf<HeldDrink> {
 public:
  using Colours = std::vector<std::pair<FruitType, Color>>;

  Ref<OrderUI> order;  // the card
  Ref<Image> glass;    // the glass, shown with the juice
  Ref<Image> juice;    // tinted with the drink's colour
  std::shared_ptr<const Colours> colours;  // each kind's juice colour
  Color fallback{1.0f, 0.62f, 0.2f, 1};    // a drink of kinds without a colour

  // Whether the drink shows for a card's state.
  static bool Shown(bool judged, LevelOfAngry mood) { return judged && mood != LevelOfAngry::NoPay; }
  // The colour of a kind's juice, or the fallback.
  Color ColourOf(FruitType kind) const;

  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;

  // Checks the scene's references (RequireRef).
  void Start() override;
};

}  // namespace jb
