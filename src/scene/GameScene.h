#pragma once
// The builder of the one scene the game runs in: the menu and the play, the interface canvas "CanvasUI"
// with its popups, and every reference the components expect.

#include <memory>

#include "audio/SoundLibrary.h"
#include "content/ContentRecords.h"
#include "platform/core/Scene.h"
#include "services/GameServices.h"

namespace jb {

// What the scene is built from; loaded once before the first frame and kept across reloads.
struct GameAssets {
  std::unique_ptr<GameContent> content;
  SoundLibrary sounds;
  GameServices services;  // the app's ad network and analytics sink; they outlive the scene
};

Scene::Builder GameSceneBuilder(std::shared_ptr<const GameAssets> assets);

// Layers of the physics world.
inline constexpr int kLayerThrown = 8;   // fruit, pieces and hazards: they pass through each other
inline constexpr int kLayerBlender = 9;  // the blender's walls and its tap button
inline constexpr int kLayerAreas = 10;   // the trigger areas
inline constexpr int kLayerButton = 11;  // the blender's tap button, alone so the tap test finds only it

}  // namespace jb
