#pragma once
// Fruit: marks a thrown fruit, and every piece cut from it, as an ingredient of one kind.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "records/GameRecords.h"

namespace jb {

class Fruit : public ComponentOf<Fruit> {
 public:
  FruitType fruitType = FruitType::ManzanaRoja;  // the tally a piece counts towards
  Color color = Color::white();                  // colour of the splats painted when it is sliced
  std::string sliceEffectName;                   // the effect template's content name
  const GameObject* sliceEffect = nullptr;        // the effect template, filled by the scene builder
  std::string juiceTexture;                      // path of the kind's juice picture; nothing reads it in play
};

}  // namespace jb
