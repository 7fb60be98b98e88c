#include "app/BenchScene.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "scene/GameScene.h"

namespace jb {
namespace {

// Throws its body up from below the screen again whenever it has fallen out, so the same number stays in flight.
// Every throw draws from the game's one generator, as the spawner does.
class Rethrow : public ComponentOf<Rethrow> {
 public:
  void Update() override {
    if (transform().position().y > -11) return;
    transform().SetPosition({Random::Range(-4.5f, 4.5f), -10.5f, 0});
    if (auto* body = GetComponent<Rigidbody2D>()) {
      body->SetVelocity({Random::Range(-2.5f, 2.5f), Random::Range(14.0f, 19.0f)});
      body->SetAngularVelocity(Random::Range(-2.5f, 2.5f) * 60);
    }
  }
};

GameObject& UiObject(Scene& scene, GameObject& parent, const char* name, Vector2 at, Vector2 size) {
  GameObject& o = scene.Create({.name = name, .parent = &parent});
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchoredPosition = at;
  rt.sizeDelta = size;
  return o;
}

TextLabel& Label(Scene& scene, GameObject& parent, const std::string& text, Vector2 at, Vector2 size, float fontSize) {
  auto& label = UiObject(scene, parent, "Label", at, size).AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  return label;
}

Image& Picture(Scene& scene, GameObject& parent, const char* name, const std::string& art, Vector2 at, Vector2 size) {
  auto& image = UiObject(scene, parent, name, at, size).AddComponent<Image>();
  image.sprite = Sprite::Load(art);
  return image;
}

}  // namespace

BenchStage::BenchStage() {
  if (!Display::isOpen()) {
    std::string error;
    ownsDisplay_ = Display::OpenOffscreen(540, 960, error);
    if (!ownsDisplay_) std::fprintf(stderr, "juicebar: bench: no offscreen display: %s\n", error.c_str());
  }
  Time::Bind(&clock_);
  Time::Reset();
  Input::Reset();
  Random::InitState(7);
  scene_ = std::make_unique<Scene>();
  scene_->Create({.name = "Main Camera"}).AddComponent<Camera>();
}

BenchStage::~BenchStage() {
  scene_.reset();
  Time::Bind(nullptr);
  if (ownsDisplay_) {
    Texture::ClearCache();
    TextRenderer::ReleaseFonts();
    Display::Close();
  }
}

RenderSystem& BenchStage::render() { return scene_->System<RenderSystem>(); }

void BenchStage::Frame() {
  clock_.Advance(1.0 / 60.0);
  scene_->Frame();
  Input::BeginFrame();
}

// The places come from the game's one generator in turn; a generator seeded anew for each fruit would start
// every one of them at nearly the same first draw, in one column.
GameObject& BenchStage::Fruit(const Sprite& sprite, bool body) {
  const Vector3 at{Random::Range(-4.8f, 4.8f), Random::Range(-8.5f, 8.5f), 0};
  GameObject& o = scene_->Create({.name = "Fruit", .position = at, .eulerAngles = {0, 0, Random::Range(0.0f, 360.0f)}});
  o.AddComponent<SpriteRenderer>(sprite).sortingOrder = 10;
  if (body) {
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetMass(1);
    rb.SetVelocity({Random::Range(-3.0f, 3.0f), 6 + Random::Range(-3.0f, 3.0f)});
    o.AddComponent<CircleCollider2D>().SetRadius(0.45f);
    o.AddComponent<Rethrow>();
  }
  return o;
}

BusyPlayScene::BusyPlayScene(const BusyPlaySetup& setup) {
  Scene& s = scene();
  GameObject& back = s.Create({.name = "Background"});
  back.AddComponent<SpriteRenderer>(Sprite::Load(setup.backgroundArt)).sortingOrder = -100;
  splats_ = &s.Create({.name = "Splats"}).AddComponent<SplatManager>();
  splats_->sortingOrder = -50;
  // Whole fruit and the halves of cut ones, half and half.
  const Sprite fruit = Sprite::Load(setup.fruitArt), piece = Sprite::Load(setup.pieceArt);
  for (int i = 0; i < setup.inFlight; ++i) Fruit(i % 2 ? piece : fruit, true);
  if (setup.interface) {
    // The customers' row at the top of the play, each with a speech line.
    for (int i = 0; i < 4; ++i) {
      GameObject& customer = s.Create({.name = "Customer", .position = {-3.9f + 2.6f * static_cast<float>(i), 7.2f, 0}});
      customer.AddComponent<SpriteRenderer>(Sprite::Load("art/customer_" + std::to_string(i + 1) + ".svg")).sortingOrder = 5;
    }
    GameObject& canvas = s.Create({.name = "CanvasUI"});
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    // The top bar: money, day and stock.
    Label(s, canvas, "Money 1,250", {-330, 880}, {360, 80}, 48);
    Label(s, canvas, "Day 12", {0, 880}, {240, 80}, 48);
    Label(s, canvas, "Stock 48", {330, 880}, {300, 80}, 48);
    // The satisfaction meter and the fruit meters down the left side.
    for (int i = 0; i < 5; ++i) {
      const Vector2 at{-440, 300 - 120.0f * static_cast<float>(i)};
      Picture(s, canvas, "MeterBack", "art/meter_back.svg", at, {160, 90});
      Image& fill = Picture(s, canvas, "MeterFill", "art/meter_window.svg", at, {140, 70});
      fill.type = Image::Type::Filled;
      fill.fillAmount = 0.2f + 0.15f * static_cast<float>(i);
      Label(s, canvas, std::to_string(i + 1) + ".0", {at.x + 120, at.y}, {90, 60}, 36);
    }
    // The order cards under the customers.
    for (int i = 0; i < 4; ++i) {
      const Vector2 at{-390 + 260.0f * static_cast<float>(i), 420};
      Picture(s, canvas, "Card", "art/card.svg", at, {230, 150});
      Label(s, canvas, "Orange x" + std::to_string(i + 1), at, {210, 60}, 34);
    }
    // An open popup over it all: its panel, title, text and two buttons.
    GameObject& popup = s.Create({.name = "Popup"});
    popup.AddComponent<RectTransform>();
    popup.AddComponent<Canvas>().sortingOrder = 10;
    Picture(s, popup, "Panel", "art/panel.svg", {0, -40}, {860, 900});
    Label(s, popup, "Fresh fruit", {0, 300}, {700, 100}, 64).bold = true;
    Label(s, popup, "Buy 20 oranges for 40 coins and keep the bar going through the day.", {0, 80}, {720, 300}, 44);
    Picture(s, popup, "BuyButton", "art/button_green.svg", {-180, -300}, {300, 120});
    Label(s, popup, "Buy", {-180, -300}, {260, 100}, 48);
    Picture(s, popup, "CloseButton", "art/button_red.svg", {180, -300}, {300, 120});
    Label(s, popup, "Close", {180, -300}, {260, 100}, 48);
  }
  s.Build();
  Frame();  // rasterise the art and lay out the text once, as the game's first frame does
  std::minstd_rand rng(7);
  std::uniform_real_distribution<float> x(-5.2f, 5.2f), y(-9.4f, 9.4f), c(0.2f, 1);
  // Bounded, in case the record keeps fewer than asked for.
  for (int tries = 0; static_cast<int>(splats_->splats().size()) < setup.splats && tries < 4 * setup.splats; ++tries)
    splats_->Spawn(Vector3{x(rng), y(rng), 0}, Color{c(rng), c(rng), c(rng), 1});
  const auto t0 = std::chrono::steady_clock::now();
  Frame();  // paints every splat into the layer, once
  paintMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

BenchGame::BenchGame(std::shared_ptr<GameAssets> assets) {
  Prefs::Bind(store_.get());
  Time::Bind(&clock_);
  Time::Reset();
  Input::Reset();
  assets->services = {.ads = &ads_, .analytics = &analytics_};
  scene_ = std::make_unique<Scene>(GameSceneBuilder(std::move(assets)));
  scene_->Build();
}

BenchGame::~BenchGame() {
  scene_->Teardown();
  scene_.reset();
  Time::Bind(nullptr);
  Prefs::Bind(nullptr);
}

RenderSystem& BenchGame::render() { return scene_->System<RenderSystem>(); }

}  // namespace jb
