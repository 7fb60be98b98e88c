#include "blending/WaveController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/RequireRef.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteShape.h"

namespace jb {

void WaveController::Start() {
  RequireRef(juice, "WaveController", "juice");
  startingPosition.clear();
  endingVariance.clear();
  const SpriteShape* own = GetComponent<SpriteShape>();
  mat = own ? own->material : nullptr;
  count = juice ? juice->pointCount() : 0;
  for (int32_t i = 1; i <= count - 2; ++i) {
    startingPosition.push_back(Vector3(juice->GetPosition(i)));
    endingVariance.push_back(i % 2 == 1 ? -waveLenght : waveLenght);
  }
}

void WaveController::Update() {
  t += Time::deltaTime() * waveDuration;
  if (juice) {
    const float s = std::sin(t);
    for (size_t k = 0; k < startingPosition.size(); ++k) {
      const Vector3 rest = startingPosition[k];
      juice->SetPosition(static_cast<int>(k) + 1, {rest.x, rest.y + s * endingVariance[k]});
    }
  }
  if (mat) {
    mat->SetFloat("speedX", scrollSpeed.x);
    mat->SetFloat("speedY", scrollSpeed.y);
  }
}

}  // namespace jb
