#pragma once
// The builder of the one scene the game runs in.

#include "platform/core/Scene.h"

namespace jb {

Scene::Builder GameSceneBuilder();

}  // namespace jb
