#pragma once
// The engine's own test scene: bodies falling and bouncing, a label, and a button that reacts to the
// pointer. `juicebar --scene demo` shows it; it checks the engine without the game.

#include "platform/core/Scene.h"

namespace jb {

Scene::Builder DemoSceneBuilder();

}  // namespace jb
