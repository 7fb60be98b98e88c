// The game scene: the session object and its services, then each screen in turn (SceneParts.h lists them).

#include "scene/GameScene.h"

#include "blending/Mixer.h"
#include "platform/ui/Canvas.h"
#include "scene/SceneParts.h"
#include "services/Advertising.h"
#include "services/AnalyticsManager.h"
#include "session/GameManager.h"
#include "slicing/CalculateMass.h"
#include "slicing/Spawner.h"

namespace jb {

using namespace parts;

Scene::Builder GameSceneBuilder(std::shared_ptr<const GameAssets> assets) {
  return [assets](Scene& s) {
    const GameContent& content = *assets->content;
    GameObject& sessionObj = s.Create({.name = "GameManager"});
    GameManager& gm = sessionObj.AddComponent<GameManager>();
    gm.recipes = content.recipes;
    gm.limits = content.limits;
    gm.fruitsSprites = content.fruitsSprites;
    gm.fruitObjects = content.fruitObjects;
    gm.day1recipe = content.day1recipe;
    gm.day2recipe = content.day2recipe;
    Advertising& advertising = s.Create({.name = "Advertising"}).AddComponent<Advertising>();
    advertising.network = assets->services.ads;
    // In the middle of the bottom edge, under the end-of-day popup rather than over its corner.
    advertising.bannerPosition = BannerPosition::BottomCenter;
    if (assets->services.ads)
      assets->services.ads->SetTexts({.title = Text("ad_title"),
                                      .rewarded = Text("ad_rewarded"),
                                      .fullScreen = Text("ad_full_screen"),
                                      .notice = Text("ad_notice"),
                                      .rewardIn = Text("ad_reward_in"),
                                      .closesIn = Text("ad_closes_in"),
                                      .skip = Text("ad_skip"),
                                      .banner = Text("ad_banner")});
    gm.advertising = advertising;
    AnalyticsManager& analytics = s.Create({.name = "Analytics"}).AddComponent<AnalyticsManager>();
    analytics.sink = assets->services.analytics;
    gm.analytics = analytics;

    World world = BuildWorld(s, *assets, gm);
    gm.spawner = world.spawner;
    gm.mixer = world.mixer;

    GameObject& canvas = s.Create({.name = "CanvasUI"});
    canvas.AddComponent<Canvas>();
    BuildTopBar(s, canvas, gm);
    BuildPlayInterface(s, *assets, canvas, gm);
    BuildMenu(s, canvas, gm);
    BuildPopups(s, *assets, canvas, gm);
    BuildAudio(s, *assets, gm, *s.Find("Main Camera", true));
    BuildScreenFade(s, canvas);
  };
}

}  // namespace jb
