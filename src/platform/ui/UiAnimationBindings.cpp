#include "platform/ui/UiAnimationBindings.h"

namespace jb {

// Filled in once the animation module's target registry is part of the tree.
void UiAnimationBindings::RegisterAll() {}

}  // namespace jb
