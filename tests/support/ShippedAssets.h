#pragma once
// The game's own content and sounds as the program loads them, for tests that build the real game scene.

#include <memory>

#include "scene/GameScene.h"

namespace jb::test {

// Loads the shipped content from the source tree's assets (a failure is reported as a test failure, and an empty
// set of assets is returned).
std::shared_ptr<GameAssets> ShippedAssets();

}  // namespace jb::test
