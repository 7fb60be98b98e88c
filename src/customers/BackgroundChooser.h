#pragma once
// BackgroundChooser: shows the bar's background for the stage of the game, once, when first active: the day
// of that moment decides the picture for the life of the scene (a new day shows its picture after the next
// return to the menu, which reloads the scene).

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace jb {

class SpriteRenderer;

class BackgroundChooser : public ComponentOf<BackgroundChooser> {
 public:
  Ref<SpriteRenderer> backgroundImage;
  std::vector<Sprite> backgrounds;  // by stage: days up to 60, 61 to 120, from 121
  int32_t index = -1;               // -1: chosen by the day; anything else, set in the scene, forces a picture

  // The picture for a day: 0 up to day 60, 1 for days 61 to 120, 2 from day 121.
  static int32_t IndexForDay(int32_t day);

  void Start() override;
};

}  // namespace jb
