// The interface's costs per frame on a busy screen: 40 cards of 8 graphics each (320 graphics, 4 levels deep),
// as the order screen with its popups open might hold.
//   - the pointer pass: one raycast and the handler walk, the pointer moving every frame;
//   - drawing the canvas into the offscreen software renderer at 540 x 960.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace jb {
namespace {

GameObject& Rect(Scene& scene, GameObject& parent, Vector2 at, Vector2 size) {
  GameObject& o = scene.Create({.name = "Rect", .parent = &parent});
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.anchoredPosition = at;
  rt.sizeDelta = size;
  return o;
}

// A canvas of 40 cards in a 5 x 8 grid; each card has a background, a picture in a frame, and a row of icons.
void BuildBusyCanvas(Scene& scene, const Texture& texture) {
  GameObject& canvasObject = scene.Create({.name = "CanvasUI"});
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  for (int i = 0; i < 40; ++i) {
    const Vector2 at{-432.0f + 216.0f * static_cast<float>(i % 5), -840.0f + 240.0f * static_cast<float>(i / 5)};
    GameObject& card = Rect(scene, canvasObject, at, {200, 220});
    card.AddComponent<Image>().color = {0.9f, 0.8f, 0.6f, 1};
    card.AddComponent<Clickable>();
    GameObject& frame = Rect(scene, card, {0, 30}, {160, 120});
    frame.AddComponent<Image>();
    Rect(scene, frame, {0, 0}, {140, 100}).AddComponent<Image>().sprite.texture = texture;
    GameObject& row = Rect(scene, card, {0, -70}, {180, 40});
    for (int k = 0; k < 5; ++k) {
      Image& icon = Rect(scene, row, {-72.0f + 36.0f * static_cast<float>(k), 0}, {30, 30}).AddComponent<Image>();
      icon.sprite.texture = texture;
      icon.raycastTarget = k == 0;
    }
  }
}

Texture SmallTexture() {
  PixelImage pixels{.width = 8, .height = 8, .pixels = std::vector<uint32_t>(64, 0x40a0e0ff)};
  return Texture::FromPixels(std::move(pixels), "bench");
}

void BM_PointerPassOver320Graphics(benchmark::State& state) {
  SteppedClock clock(0);
  Time::Bind(&clock);
  Time::Reset();
  Input::Reset();
  {
    Scene scene;
    BuildBusyCanvas(scene, SmallTexture());
    EventSystem& events = scene.System<EventSystem>();
    float x = 0;
    for (auto _ : state) {
      x = x > 1080 ? 0 : x + 7;
      Input::SetPointerPosition({x, 960 + 0.5f * x});
      events.BeginFrame();
    }
  }
  Time::Bind(nullptr);
}
BENCHMARK(BM_PointerPassOver320Graphics)->Unit(benchmark::kMicrosecond);

void BM_DrawCanvasOf320GraphicsOffscreen(benchmark::State& state) {
  std::string error;
  if (!Display::OpenOffscreen(540, 960, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  SteppedClock clock(0);
  Time::Bind(&clock);
  Time::Reset();
  {
    Scene scene;
    BuildBusyCanvas(scene, SmallTexture());
    Canvas& canvas = *scene.FindObjectOfType<Canvas>();
    RenderSystem& renderer = scene.System<RenderSystem>();
    for (auto _ : state) {
      canvas.Draw();
      benchmark::DoNotOptimize(&renderer);
    }
  }
  Time::Bind(nullptr);
  Texture::ClearCache();
  Display::Close();
}
BENCHMARK(BM_DrawCanvasOf320GraphicsOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jb
