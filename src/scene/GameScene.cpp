#include "scene/GameScene.h"

namespace jb {

Scene::Builder GameSceneBuilder() {
  return [](Scene& scene) { scene.Create({.name = "Main Camera"}); };
}

}  // namespace jb
