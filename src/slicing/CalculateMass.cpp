#include "slicing/CalculateMass.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "records/Fruit.h"
#include "session/GameManager.h"
#include "records/Hazzard.h"

namespace jb {

void CalculateMass::OnTriggerEnter2D(Collider2D& other) { UpdateMass(other, true); }
void CalculateMass::OnTriggerExit2D(Collider2D& other) { UpdateMass(other, false); }

void CalculateMass::UpdateMass(Collider2D& collision, bool add) {
  const GameObject& obj = collision.gameObject();
  const Rigidbody2D* body = obj.GetComponent<Rigidbody2D>();
  if (!body) body = collision.attachedRigidbody();
  if (body) {
    const float m = body->mass();
    const float v = add ? m : -m;
    if (const Fruit* fruit = obj.GetComponent<Fruit>()) {
      GameManager::Instance().UpdateOrder(fruit->fruitType, v);
    } else if (v > 0.1f) {
      if (const Hazzard* hazzard = obj.GetComponent<Hazzard>())
        GameManager::Instance().UpdateOrder(FruitType::Hazzard, v < 0.5f ? hazzard->damage * 0.5f : hazzard->damage);
    }
  }
  GameManager::Instance().UpdateSatisfaction();
}

}  // namespace jb
