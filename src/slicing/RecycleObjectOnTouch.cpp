/*
 * Destroys the object that carries the leaving collider, whatever kind it is.
 */
#include "slicing/RecycleObjectOnTouch.h"

#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"

namespace jb {

void RecycleObjectOnTouch::OnTriggerExit2D(Collider2D& other) { scene().Destroy(other.gameObject()); }

}  // namespace jb
