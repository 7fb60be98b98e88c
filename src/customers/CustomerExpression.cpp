#include "customers/CustomerExpression.h"

#include "platform/core/RequireRef.h"


namespace jb {

CustomerExpression::Face CustomerExpression::FaceFor(LevelOfAngry mood, bool judged, float patience) {
  if (mood == LevelOfAngry::Angry || mood == LevelOfAngry::NoPay) return Face::Angry;
  if (judged) return mood == LevelOfAngry::Happy ? Face::Happy : Face::Waiting;
  // The same point at which the card lowers its mood for the wait.
  return patience < OrderUI::impatientBelow ? Face::Impatient : Face::Waiting;
}

CustomerExpression::Face CustomerExpression::Current() const {
  if (!order) return Face::Waiting;
  const float patience = order->time ? order->time->value : 1.0f;
  return FaceFor(order->Satisfaction(), order->judged, patience);
}

void CustomerExpression::Start() {
  RequireRefs("CustomerExpression", order, "order", image, "image");
}

const Sprite& CustomerExpression::SpriteOf(Face face) const {
  switch (face) {
    case Face::Happy: return happy;
    case Face::Impatient: return impatient;
    case Face::Angry: return angry;
    case Face::Waiting: break;
  }
  return waiting;
}

// Late, so the face already shows what the card decided in this frame's update.
void CustomerExpression::LateUpdate() {
  if (!image) return;
  image->sprite = SpriteOf(Current());
}

void CustomerExpression::OnCloned(const CloneMap& map) {
  map.Remap(order);
  map.Remap(image);
}

}  // namespace jb
