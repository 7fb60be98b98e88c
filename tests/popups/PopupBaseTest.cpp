// The popup base: opening pauses the game and dims it, the end of the hide resumes it unless the close kept
// the pause, and a popup opened again while it hides stays open. Driven through the shop and its
// confirmation, where these rules meet.

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "popups/PopupScene.h"

namespace jb::test {
namespace {

std::vector<Image*> Backgrounds(Scene& s) {
  std::vector<Image*> found;
  for (Image* image : s.FindObjectsOfType<Image>())
    if (image->gameObject().name == "PopupBackground" && image->gameObject().IsAlive()) found.push_back(image);
  return found;
}

TEST(PopupBase, OpenPausesAtOnceAndDimsOnRealTime) {
  PopupScene s;
  PopupScene::Show(*s.noMoney);
  EXPECT_EQ(Time::timeScale(), 0);
  ASSERT_EQ(Backgrounds(s.scene()).size(), 1u);
  s.Run(0.2);
  EXPECT_NEAR(Backgrounds(s.scene())[0]->crossFadeAlpha(), 0.5f, 0.06f);
  s.Run(0.25);
  EXPECT_FLOAT_EQ(Backgrounds(s.scene())[0]->crossFadeAlpha(), 1);
}

TEST(PopupBase, TheEndOfTheHideResumesUnlessTheCloseKeptThePause) {
  struct Case {
    const char* what;
    bool firstKeep;  // Close(true) first, then open again and Close()
    bool secondClose;
    float timeScaleAfter;
  };
  const Case cases[] = {
      {"Close(false)", false, false, 1},
      {"Close(true)", true, false, 0},
      {"Close(true), reopened, then Close()", true, true, 0},
  };
  for (const Case& c : cases) {
    PopupScene s;
    Popup& popup = *s.noMoney;
    PopupScene::Show(popup);
    popup.Close(c.firstKeep);
    s.Run(0.3);
    EXPECT_FALSE(popup.gameObject().activeSelf()) << c.what;
    EXPECT_TRUE(Backgrounds(s.scene()).empty()) << c.what;
    if (c.secondClose) {
      PopupScene::Show(popup);
      popup.Close();
      s.Run(0.3);
      EXPECT_FALSE(popup.gameObject().activeSelf()) << c.what;
    }
    EXPECT_EQ(Time::timeScale(), c.timeScaleAfter) << c.what;
  }
}

TEST(PopupBase, OpenedAgainWhileHidingItStaysOpenWithOneBackground) {
  PopupScene s;
  Popup& popup = *s.noMoney;
  PopupScene::Show(popup);
  s.Run(0.5);
  popup.Close(false);
  s.Run(0.1);  // halfway through the hide
  PopupScene::Show(popup);
  s.Run(1.0);
  EXPECT_TRUE(popup.gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  const std::vector<Image*> backgrounds = Backgrounds(s.scene());
  ASSERT_EQ(backgrounds.size(), 1u);
  EXPECT_FLOAT_EQ(backgrounds[0]->crossFadeAlpha(), 1);
  ASSERT_NE(popup.GetComponent<CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(popup.GetComponent<CanvasGroup>()->alpha, 1);
  // It still closes normally afterwards.
  popup.Close(false);
  s.Run(0.3);
  EXPECT_FALSE(popup.gameObject().activeSelf());
  EXPECT_TRUE(Backgrounds(s.scene()).empty());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(PopupBase, DecliningTheConfirmationAtOnceBringsTheShopBackAndKeepsThePause) {
  PopupScene s;
  BuyItemsPopup& shop = *s.shop;
  ConfirmBuyPopup& confirm = *s.confirm;
  PopupScene::Show(shop);
  s.Run(0.5);
  confirm.SelectItem(1);
  confirm.gameObject().SetActive(true);
  confirm.Open(shop);
  s.world.Step();
  confirm.Close();  // declined before the shop's hide has ended
  s.Run(1.0);
  EXPECT_TRUE(shop.gameObject().activeSelf());
  EXPECT_FALSE(confirm.gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Backgrounds(s.scene()).size(), 1u);
  // The shop now holds the kept pause; its own close buttons close with Close(false) and resume.
  shop.Close(false);
  s.Run(0.3);
  EXPECT_FALSE(shop.gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(s.session().Money(), 20);
}

// Two popups open together (a prompt, the settings over it): the first to close leaves the game still, the
// last lets it run. Whichever order they close in.
TEST(PopupBase, TheGameRunsAgainOnlyWhenTheLastOpenPopupHasClosed) {
  for (bool promptFirst : {false, true}) {
    PopupScene s;
    Popup& prompt = *s.noMoney;
    Popup& settings = *s.settings;
    PopupScene::Show(prompt);
    PopupScene::Show(settings);
    s.Run(0.5);
    (promptFirst ? prompt : settings).Close(false);
    s.Run(0.5);
    EXPECT_EQ(Time::timeScale(), 0) << "promptFirst " << promptFirst << ": the other popup still holds the game";
    (promptFirst ? settings : prompt).Close(false);
    s.Run(0.5);
    EXPECT_EQ(Time::timeScale(), 1) << "promptFirst " << promptFirst;
  }
}

// A purchase resumes the game whatever pause the shop kept, but not behind a popup that is still open.
TEST(PopupBase, APurchaseResumesTheGameOnlyWithNoOtherPopupOpen) {
  for (bool promptOpen : {false, true}) {
    PopupScene s;
    if (promptOpen) PopupScene::Show(*s.noMoney);
    BuyItemsPopup& shop = *s.shop;
    ConfirmBuyPopup& confirm = *s.confirm;
    PopupScene::Show(shop);
    s.Run(0.5);
    confirm.SelectItem(0);
    confirm.gameObject().SetActive(true);
    confirm.Open(shop);
    s.Run(0.5);
    confirm.ConfirmBuy();
    s.Run(0.5);
    EXPECT_LT(s.session().Money(), 20) << "promptOpen " << promptOpen << ": bought";
    EXPECT_FALSE(shop.gameObject().activeSelf());
    EXPECT_FALSE(confirm.gameObject().activeSelf());
    EXPECT_EQ(Time::timeScale(), promptOpen ? 0 : 1) << "promptOpen " << promptOpen;
  }
}

// A popup that opens while another still fades out cuts that fade short: no ghost window or second dimming
// stays over the new screen.
TEST(PopupBase, OpeningAPopupCutsShortTheHideOfAnother) {
  PopupScene s;
  Popup& settings = *s.settings;
  Popup& prompt = *s.noMoney;
  PopupScene::Show(settings);
  s.Run(0.5);
  settings.Close(false);
  s.world.Step();
  ASSERT_TRUE(settings.gameObject().activeSelf()) << "its hide plays";
  PopupScene::Show(prompt);
  EXPECT_FALSE(settings.gameObject().activeSelf());
  s.world.Step();
  EXPECT_EQ(Backgrounds(s.scene()).size(), 1u);
  s.Run(1.0);
  EXPECT_TRUE(prompt.gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale(), 0) << "the new popup holds the game";
}

}  // namespace
}  // namespace jb::test
