#pragma once
// A row of partly filled stars showing a rating from 0 to 1 as a share of all the stars.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "session/StarsFillUIBase.h"

namespace jb {


class StarsFillUI : public ComponentOf<StarsFillUI, StarsFillUIBase> {
 public:
  std::vector<Ref<Image>> stars;  // left to right

  // With 3 stars, 0.5 fills the first star, half of the second and none of the third.
  void Update() override;
};

}  // namespace jb
