#include "blending/Glass.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/RequireRef.h"
#include "platform/render/SpriteShape.h"

namespace jb {

void Glass::Start() {
  RequireRef(content, "Glass", "content");
}

void Glass::Fill(float ammount) { SetLevel(Clamp(ammount * 1.3f, 0.0f, maxCapacity)); }

void Glass::Clean() { SetLevel(0); }

float Glass::level() const { return content ? content->transform.localScale.y : 0.0f; }

std::shared_ptr<Material> Glass::juiceMaterial() const {
  if (!content) return nullptr;
  const SpriteShape* shape = content->GetComponent<SpriteShape>();
  return shape ? shape->material : nullptr;
}

void Glass::SetLevel(float value) {
  // Only the height changes; the glass's juice keeps its width and depth.
  if (content) content->transform.localScale.y = value;
}

}  // namespace jb
