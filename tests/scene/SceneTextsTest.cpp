// The scene's fixed labels are written in the current language by their translators, when first shown.

#include <gtest/gtest.h>

#include <memory>

#include "i18n/I18n.h"
#include "platform/core/Accessibility.h"
#include "platform/core/GameObject.h"
#include "platform/device/Resources.h"
#include "platform/ui/TextLabel.h"
#include "scene/GameScene.h"
#include "session/GameManager.h"
#include "support/ShippedAssets.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

const std::string& LabelIn(Scene& scene, const char* object, const char* child) {
  GameObject* obj = scene.Find(object, true);
  EXPECT_NE(obj, nullptr) << object;
  for (GameObject* c : obj->children())
    if (c->name == child) return c->GetComponent<TextLabel>()->text;
  static const std::string none = "(no label)";
  ADD_FAILURE() << object << " has no " << child;
  return none;
}

TEST(SceneTexts, FixedLabelsShowTheLanguageOfTheMomentTheyAreFirstShown) {
  DeviceInfo::OverrideSystemLanguage("Spanish");
  I18n::Reset();
  std::shared_ptr<GameAssets> assets = ShippedAssets();
  ASSERT_TRUE(assets->content);
  SteppedScene world;
  world.Restart(GameSceneBuilder(assets));
  world.scene().Build();
  world.Step();

  EXPECT_EQ(LabelIn(world.scene(), "Menu", "Title"), "Bar de Jugos");
  EXPECT_EQ(LabelIn(world.scene(), "StartButton", "Caption"), "Jugar");
  // A hint is built hidden: it takes the language chosen before it first shows.
  I18n::SetLanguage("en");
  GameManager::Instance().step1Cut->SetActive(true);
  world.Step();
  EXPECT_EQ(LabelIn(world.scene(), "Step1Cut", "HintText"), I18n::GetText("tutorial_cut"));
  EXPECT_NE(I18n::GetText("tutorial_cut"), "tutorial_cut");
  // With easy slicing a tap cuts: the hint stops asking for a swipe, and follows the setting while it shows.
  Accessibility::easySlicing = true;
  world.Step();
  EXPECT_EQ(LabelIn(world.scene(), "Step1Cut", "HintText"), I18n::GetText("tutorial_cut_easy"));
  EXPECT_NE(I18n::GetText("tutorial_cut_easy"), "tutorial_cut_easy");
  Accessibility::easySlicing = false;
  world.Step();
  EXPECT_EQ(LabelIn(world.scene(), "Step1Cut", "HintText"), I18n::GetText("tutorial_cut"));

  I18n::Reset();
  DeviceInfo::OverrideSystemLanguage(std::nullopt);
}

}  // namespace
}  // namespace jb::test
