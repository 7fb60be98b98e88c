#pragma once
// Inside the popups' scene builder: what the popup windows share, and one builder per group of popups.
// BuildPopups (ScenePopups.cpp) calls them in drawing order: the play screen's extras, the shops, then the
// confirmation over them, the gift, the prompt, the settings and the end of a day.

#include <string>
#include <string_view>

#include "scene/SceneParts.h"
#include "scene/SceneTexts.h"

namespace jb {
class BuyItemsPopup;
class ConfirmBuyPopup;
class Popup;
class SettingsPopup;
}  // namespace jb

namespace jb::parts {

inline constexpr Color kTitle{0.85f, 0.33f, 0.15f, 1};
inline constexpr Color kMoneyGreen{0.2f, 0.55f, 0.25f, 1};

// A popup object filling the canvas, hidden, with the game's popup animation.
template <class P> P& MakePopup(Scene& s, GameObject& canvas, const char* name);
// The popup's window (the panel art, nine-sliced) with its title (a child named "Title"), the text of
// `titleKey`; without a key the title is left to the popup's code.
Image& PopupWindow(Scene& s, Popup& popup, Vector2 size, std::string_view titleKey);
// A button that closes the popup and resumes the game, whatever pause an earlier close kept.
TintedButton& CloseButton(Scene& s, GameObject& window, Popup& popup, const char* name, Vector2 anchor,
                          Vector2 position = {}, std::string_view captionKey = "common_close");

// The fruit shop (from the fruit counter's buttons), its in-game variant (the session's buy-fruit prompt)
// and their confirmation, in that drawing order so the confirmation is always on top.
void BuildShops(Scene& s, const GameAssets& assets, GameObject& canvas, GameManager& gm);
// The daily gift (the session's gift popup).
void BuildGift(Scene& s, const GameAssets& assets, GameObject& canvas, GameManager& gm);
// The out-of-money prompt with its fixed video offer, and the growing video offer of the play screen.
void BuildVideoOffers(Scene& s, GameObject& canvas, GameManager& gm);
// The pause popup of a day, opened by the top bar's pause button.
void BuildPause(Scene& s, GameObject& canvas, GameManager& gm);
// The settings popup and its buttons in the menu, in play and in the pause popup.
void BuildSettings(Scene& s, GameObject& canvas, GameManager& gm);

// The start popup (from the menu's day card) and the level-selection screen (from the menu's days button).
void BuildDays(Scene& s, GameObject& canvas);

// The play screen's extras (the growing video offer, the settings button): shown when a day starts.
GameObject& PlayExtras(Scene& s, GameObject& canvas, GameManager& gm);

}  // namespace jb::parts

#include "popups/Popup.h"

namespace jb::parts {

template <class P> P& MakePopup(Scene& s, GameObject& canvas, const char* name) {
  GameObject& obj = UiObject(s, {.name = name, .parent = &canvas, .active = false, .stretch = true});
  P& popup = obj.AddComponent<P>();
  AnimatePopup(popup);
  return popup;
}

}  // namespace jb::parts
