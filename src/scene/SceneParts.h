#pragma once
// Inside the game scene's builder: one builder per screen, and what the screens share. GameSceneBuilder calls
// them in a fixed order, and that order matters: creation order is drawing order and sibling order, so a
// screen built later draws over the ones before it and takes the pointer first.

#include <string>
#include <string_view>

#include "i18n/I18n.h"
#include "scene/GameScene.h"
#include "scene/SceneKit.h"

namespace jb {
class CalculateMass;
class GameManager;
class Mixer;
class Spawner;
class StarsFillUI;
}  // namespace jb

namespace jb::parts {

inline constexpr Color kInk{0.22f, 0.16f, 0.12f, 1};
inline constexpr Color kCream{1.0f, 0.97f, 0.90f, 1};
inline constexpr Color kDim{0.04f, 0.04f, 0.04f, 0.55f};

inline std::string Text(std::string_view key) { return I18n::GetText(key); }

// Three stars filled from the left by a rating (the top bar's and the end of a day's).
StarsFillUI& StarRow(Scene& s, const UiDef& def, float starSize, float spacing);

// What the world hands to the session and to the interface built after it.
struct World {
  Spawner* spawner = nullptr;
  Mixer* mixer = nullptr;
  CalculateMass* intake = nullptr;
};

// The screens, in the order GameSceneBuilder builds them.
World BuildWorld(Scene& s, const GameAssets& assets, GameManager& gm);  // camera, blender, glass, spawner, swipe
void BuildTopBar(Scene& s, GameObject& canvas, GameManager& gm);        // money, order, stars, fruit stock
void BuildPlayInterface(Scene& s, const GameAssets& assets, GameObject& canvas,
                        GameManager& gm);                               // ticket, cards, meters
void BuildMenu(Scene& s, GameObject& canvas, GameManager& gm);          // closed sign, hints, menu
void BuildPopups(Scene& s, const GameAssets& assets, GameObject& canvas,
                 GameManager& gm);  // extras, shops, gift, prompts, settings, end of a day
void BuildAudio(Scene& s, const GameAssets& assets, GameManager& gm, GameObject& cameraObj);
// The colour fade between the menu and a day, over everything: from the start button, and after the reload
// back to the menu.
void BuildScreenFade(Scene& s, GameObject& canvas);

}  // namespace jb::parts
