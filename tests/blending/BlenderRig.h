/*
 * Wires a small playable blender scene by hand and drives it frame by frame. The constructor
 * creates the objects, links them through plain pointers and only then steps once, so components
 * start with their links in place. A test opens orders through the session, presses the button
 * through pointer input, and the button's click calls the mixer. It then steps on and reads the
 * juice, glass or session. The scene inside the stepped clock owns the components; the rig only
 * borrows them.
 */
#pragma once
// A blender on a stepped clock: the session with two customer cards and a recipe of mango and orange, the
// audio manager, the mixer with its juice, blades, tap button and glass. Frames are a quarter second, so the
// rise and the pour (2 s each) take exactly eight frames.

#include <memory>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundAsset.h"
#include "blending/Glass.h"
#include "blending/Mixer.h"
#include "blending/SpriteButton.h"
#include "customers/OrderUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "session/GameManager.h"
#include "support/SteppedScene.h"

namespace jb::test {

class BlenderRig {
 public:
  // A quarter is exact in binary, so frame times add up without rounding: eight frames are exactly
  // 2 s.
  static constexpr double kFrame = 0.25;
  static constexpr int kButtonLayer = 9;

  BlenderRig() {
    Scene& s = stepped.scene();
    s.Create({.name = "Camera"}).AddComponent<Camera>();
    session = &s.Create({.name = "GameManager"}).AddComponent<GameManager>();
    audio = &s.Create({.name = "AudioManager"}).AddComponent<AudioManager>();
    // The effects source sits on the manager's own object; no music source is wired here.
    audio->uiAudioSource = &audio->gameObject().AddComponent<AudioSource>();
    for (int i = 0; i < 2; ++i)
      session->ordersUI.push_back(s.Create({.name = "Card" + std::to_string(i), .active = false}).AddComponent<OrderUI>());
    recipe.name = "Mango sunrise";
    recipe.fruitAmmounts = {{FruitType::Mango, 2}, {FruitType::Naranja, 1}};
    recipe.price = 3;
    // There is one record for each fruit the recipe asks for.
    session->fruitObjects = {Record(FruitType::Mango, "juice_mango"), Record(FruitType::Naranja, "juice_orange")};

    GameObject& blender = s.Create({.name = "Blender", .position = {1.6f, -5.4f, 0}});
    mixer = &blender.AddComponent<Mixer>();
    // A vertical scale of 0 makes the juice start flat, so JuiceLevel() begins at 0.
    juice = &JuiceShape(s.Create({.name = "Juice", .parent = &blender, .active = false, .scale = {1, 0, 1}}));
    mixer->content = &juice->gameObject();
    mixer->knifes = &s.Create({.name = "Blades", .parent = &blender});
    GameObject& buttonObject = s.Create({.name = "Button", .parent = &blender, .layer = kButtonLayer});
    buttonObject.AddComponent<SpriteRenderer>();
    buttonObject.AddComponent<BoxCollider2D>().SetSize({1.2f, 1.2f});
    button = &buttonObject.AddComponent<SpriteButton>();
    // The object takes a layer index but the button takes a bit mask, so layer 9 becomes 512.
    button->layer = 1u << kButtonLayer;
    // The listener keeps the rig's address, so the rig must not be copied or moved while the
    // button can still be clicked.
    button->onClick.AddListener([this] { mixer->Mix(); });
    mixer->button = button;
    GameObject& glassObject = s.Create({.name = "Glass", .position = {4.1f, -6.0f, 0}});
    glass = &glassObject.AddComponent<Glass>();
    glassJuice = &JuiceShape(s.Create({.name = "GlassJuice", .parent = &glassObject, .scale = {1, 0, 1}}));
    glass->content = &glassJuice->gameObject();
    mixer->glass = glass;
    session->mixer = mixer;
    blendSound.name = "blend";
    blendSound.volume = 1;
    blendSound.clips = {AudioClip::FromSamples("whirr", std::vector<float>(48000, 0.1f), 1, 48000)};
    mixer->blendSound = &blendSound;
    stepped.Step(1, kFrame);  // everything starts
  }

  // Makes the day's orders of the recipe and opens the first.
  void OpenDay(int orders) {
    // All orders are created before the first is opened.
    for (int i = 0; i < orders; ++i) session->CreateOrder(recipe);
    session->NextOrder();
  }
  void Frames(int n) { stepped.Step(n, kFrame); }
  float JuiceLevel() const { return juice->transform().localScale.y; }
  // Presses the pointer on the blender's button for one frame.
  void PressButton(double dt = kFrame) {
    // The press goes through the main camera's projection, so the pointer lands on the button
    // wherever the blender stands.
    const Vector3 at = Camera::main()->WorldToScreenPoint(button->transform().position());
    Input::SetPointerPosition(at.xy());
    Input::SetPointerButton(0, true);
    stepped.Step(1, dt);
    // The release is set after the step, so no frame has seen it yet when this returns; a test
    // that needs it seen must step again.
    Input::SetPointerButton(0, false);
  }

  SteppedScene stepped;
  Recipe recipe;
  SoundAsset blendSound;
  // These pointers are null until the constructor fills them and stay valid only as long as the
  // scene in `stepped`.
  GameManager* session = nullptr;
  AudioManager* audio = nullptr;
  Mixer* mixer = nullptr;
  SpriteShape* juice = nullptr;
  SpriteButton* button = nullptr;
  Glass* glass = nullptr;
  SpriteShape* glassJuice = nullptr;

 private:
  static FruitObject Record(FruitType kind, const char* picture) {
    FruitObject f;
    f.fruitType = kind;
    f.fruitTexture = picture;
    return f;
  }
  static SpriteShape& JuiceShape(GameObject& object) {
    SpriteShape& shape = object.AddComponent<SpriteShape>();
    // The outline is one unit high, so the object's vertical scale is the juice's height directly.
    shape.points = {{{-1, -1}}, {{1, -1}}, {{1, 0}}, {{-1, 0}}};
    // Each surface gets a material of its own, so setting a value on one does not change the
    // other.
    shape.material = std::make_shared<Material>();
    return shape;
  }
};

}  // namespace jb::test
