// The popups' windows and the tutorial hints as the game scene builds them: drawn with their art, nine-sliced,
// and each large enough that its rim and corners are drawn at their own size rather than squeezed.

#include <gtest/gtest.h>

#include <string>

#include "i18n/I18n.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "popups/Popup.h"
#include "scene/GameScene.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// Whether every piece of a sliced image's border is drawn at the border's own size (nothing squeezed because
// the rectangle is too small for it).
void ExpectBorderUnsqueezed(const Image& image, const std::string& what) {
  const Rect rect = RectTransform::Of(image.gameObject())->rect();
  const auto slices = Image::Slices(rect, image.sprite.sourceRect(), image.border, image.borderScale);
  ASSERT_FALSE(slices.empty()) << what;
  const Image::Border& b = image.border;
  const float s = image.borderScale;
  EXPECT_GE(rect.width, (b.left + b.right) * s) << what << " is narrower than its border";
  EXPECT_GE(rect.height, (b.top + b.bottom) * s) << what << " is lower than its border";
  for (const Image::Slice& slice : slices) {
    if (slice.source.width <= 0 || slice.source.height <= 0) continue;
    // A corner or an edge across its short side: drawn at the art's size times the border scale.
    const bool fixedWidth = slice.rect.x == rect.x || slice.rect.x + slice.rect.width == rect.x + rect.width;
    const bool fixedHeight = slice.rect.y == rect.y || slice.rect.y + slice.rect.height == rect.y + rect.height;
    if (fixedWidth) {
      EXPECT_FLOAT_EQ(slice.rect.width, slice.source.width * s) << what;
    }
    if (fixedHeight) {
      EXPECT_FLOAT_EQ(slice.rect.height, slice.source.height * s) << what;
    }
  }
}

TEST(PanelArt, EveryPopupWindowAndHintIsItsSlicedArtWithRoomForItsBorder) {
  I18n::Reset();
  I18n::LoadLanguage("en");
  SteppedScene world;
  world.store().SetInt("Day", 3);
  world.store().SetInt("TutorialStep", 1);
  world.Restart(GameSceneBuilder(ShippedAssets()));
  world.scene().Build();
  world.Step();

  const auto popups = world.scene().FindObjectsOfType<Popup>(true);
  ASSERT_GE(popups.size(), 7u) << "the two shops, their confirmation, the gift, the prompt, settings, the day's end";
  for (Popup* popup : popups) {
    const std::string name = popup->gameObject().name;
    GameObject* window = popup->gameObject().FindChild("Window");
    ASSERT_NE(window, nullptr) << name;
    const Image* image = window->GetComponent<Image>();
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->type, Image::Type::Sliced) << name;
    EXPECT_EQ(image->sprite.texture.path(), "art/panel.svg") << name;
    EXPECT_TRUE(image->sprite.texture.loaded()) << name;
    EXPECT_TRUE(image->raycastTarget) << name << ": a tap beside its buttons must not reach the play screen";
    ExpectBorderUnsqueezed(*image, name + "'s window");
  }

  std::vector<GameObject*> hintObjects;
  for (const char* place : {"TutorialHints", "HazardHints", "ShopHints"}) {
    GameObject* slot = world.scene().Find(place, true);
    ASSERT_NE(slot, nullptr) << place;
    for (GameObject* hint : slot->children()) hintObjects.push_back(hint);
  }
  ASSERT_EQ(hintObjects.size(), 6u);
  for (GameObject* hint : hintObjects) {
    float width = 0;
    for (const char* half : {"HintBack", "HintEdge"}) {
      GameObject* part = hint->FindChild(half);
      ASSERT_NE(part, nullptr) << hint->name << " " << half;
      const Image* image = part->GetComponent<Image>();
      ASSERT_NE(image, nullptr) << hint->name << " " << half;
      EXPECT_EQ(image->type, Image::Type::Sliced);
      EXPECT_EQ(image->sprite.texture.path(), "art/hint.svg");
      EXPECT_TRUE(image->sprite.texture.loaded());
      EXPECT_FALSE(image->raycastTarget) << "a hint never takes a swipe";
      ExpectBorderUnsqueezed(*image, hint->name + " " + half);
      width += RectTransform::Of(*part)->rect().width;
    }
    EXPECT_FLOAT_EQ(width, RectTransform::Of(*hint)->rect().width) << hint->name << ": the halves meet at the tail";
  }
}

}  // namespace
}  // namespace jb::test
