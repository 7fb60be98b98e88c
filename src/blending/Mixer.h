#pragma once
// Mixer: the blender. A tap on its button (once the open order holds a tally of 2 or more) closes the order,
// composes the juice picture from the fruit in it, starts the blender's animation, the blend sound and a
// vibration, and raises the juice while the blades spin. The animation calls Pour when the juice is to flow
// (the blender empties while the glass fills) and Finished when the drink is to be served; then the blender
// and the glass are emptied for the next order. Levels move on game time: nothing moves at time scale 0.
//
// The juice is a sprite shape whose material has three texture layers ("_Texture1", "_Texture2", "_Texture3") and
// the opacities of the upper two ("_Texture2Alpha", "_Texture3Alpha"), plus "_Texture1Alpha", which is 0 only
// while the blender holds nothing to show; ComposeJuicePicture decides them once per drink.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "records/GameRecords.h"
#include "session/MixerBase.h"

namespace jb {

class Animator;
class Glass;
class Material;
class SpriteButton;
struct SoundAsset;

// The three layers of one drink's juice and their opacities (base layer first).
struct JuicePicture {
  Texture layer1, layer2, layer3;
  float opacity1 = 1, opacity2 = 0, opacity3 = 0;
};

class Mixer : public ComponentOf<Mixer, MixerBase> {
 public:
  static constexpr float FULL_MIXER = 6.5f;  // the order total at which the blender is full

  // ---- configured in the scene
  Ref<GameObject> content;  // the blender's juice: a sprite shape with the juice material; y scale = level
  Ref<GameObject> knifes;   // the blades
  Ref<SpriteButton> button;
  Ref<Glass> glass;
  Ref<GameObject> pourStream;  // optional: the juice seen flowing into the glass, shown only while pouring
  const SoundAsset* blendSound = nullptr;
  Texture hazzardsTexture;  // laid over the juice of an order that took in hazards
  float juiceAppearInSeconds = 2.0f;  // the rise of the juice, and the pour, take this long

  // ---- found when first active
  Ref<Animator> animator;
  const std::string animationName = "Start";  // the trigger that starts the blender's animation

  // ---- run-time state
  bool mixing = false;       // the juice is rising and the blades spin
  float targetJuiceAmmount = 0;
  float currentTime = 0;     // progress of the rise or of the pour; 1 is complete
  bool fillGlass = false;    // the juice is being poured

  // Enables or disables the tap button; the session calls it whenever the open order's tally changes and
  // when an order opens or closes.
  void SetEnableMix(bool enabled) override;
  // Whether the tap button reacts now.
  bool mixEnabled() const override { return mixEnabled_; }
  // Starts the blender (bound to the button's click). While mixing already, it only disables the button.
  void Mix();
  // Starts the pour; called by the blender's animation.
  void Pour();
  // Serves the drink mixed last and empties blender and glass; called by the animation at its end.
  void Finished();
  // Empties the blender and the glass at once.
  void ResetState();
  // Composes the open order's juice picture onto the blender's juice material.
  void SetTexture();
  // The running order number (the session's Order()) of the order mixed last; -1 before any.
  int32_t mixedOrder() const { return mixedOrder_; }

  // The juice picture of an order: the largest textured kind is the base; plain kinds take the second and
  // third layers by amount with their share of the total as opacity; hazards take the third layer; with no
  // textured kind the largest plain kind becomes the base. A total of 0 gives opacities of 0.
  static JuicePicture ComposeJuicePicture(const Order& order, const std::vector<FruitObject>& fruitObjects,
                                          const Texture& hazzardsTexture);
  // Writes a picture onto a juice material, and reads one back.
  static void ApplyJuicePicture(Material& material, const JuicePicture& picture);
  static JuicePicture ReadJuicePicture(const Material& material);

  // Finds the animator and binds its "Pour" and "Finished" events.
  void Awake() override;
  // The rise, the pour and the blades.
  void Update() override;

  // Checks the scene's references (RequireRef).
  void Start() override;

 private:
  bool mixEnabled_ = false;
  int32_t mixedOrder_ = -1;
};

}  // namespace jb
