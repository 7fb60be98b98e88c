#pragma once
// A canvas on a stepped scene, helpers to lay out rectangles on it, and a pointer the test moves by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/device/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SteppedScene.h"

namespace jb::test {

class UiFixture : public ::testing::Test {
 protected:
  SteppedScene stepped;
  Scene& scene = stepped.scene();
  GameObject& canvasObject = MakeCanvas("CanvasUI", 0);
  Canvas& canvas = *canvasObject.GetComponent<Canvas>();

  GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject& o = scene.Create({.name = name});
    o.AddComponent<RectTransform>();
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
  }

  // A rectangle pinned by its centre at `centre` (canvas pixels when the parent is the canvas).
  GameObject& MakeRect(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size) {
    GameObject& o = scene.Create({.name = name, .parent = &parent});
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    if (parent.GetComponent<Canvas>() == nullptr) rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return o;
  }
  Image& MakeImage(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size) {
    return MakeRect(parent, name, centre, size).AddComponent<Image>();
  }

  // Moves the pointer and sets the primary button, then runs one frame.
  void Pointer(Vector2 at, bool down) {
    Input::SetPointerPosition(at);
    Input::SetPointerButton(0, down);
    stepped.Step();
  }
  // Presses and releases between two frames: both happen in the next one.
  void TapWithinOneFrame(Vector2 at) {
    Input::SetPointerPosition(at);
    Input::SetPointerButton(0, true);
    Input::SetPointerButton(0, false);
    stepped.Step();
  }
};

}  // namespace jb::test
