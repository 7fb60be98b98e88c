/*
 * Fills a scene with a camera, a scaled background, a floor with two ramps, twelve falling balls
 * and a canvas with a title and a button. The function returned by DemoSceneBuilder captures
 * nothing, so it builds the whole scene from its own constants each time it runs. The balls are
 * left to the physics once they have a body and a collider, while the button reacts to pointer
 * events by recolouring its image and rewriting its caption.
 */
#include "scene/DemoScene.h"

#include <string>

#include "platform/core/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RichTextLabel.h"
#include "scene/SceneKit.h"

namespace jb {
namespace {

// A button that shows what the pointer does to it: lighter under the pointer, darker while pressed, and a
// count of clicks in its caption.
class DemoButton : public ComponentOf<DemoButton>,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
 public:
  Ref<Image> image;
  Ref<TextLabel> caption;
  int clicks = 0;
  void OnPointerEnter(PointerEventData&) override { Tint({0.55f, 0.85f, 0.55f, 1}); }
  // The idle green is repeated as the image's first colour in the builder, so change both together
  // or the button shifts colour after its first hover.
  void OnPointerExit(PointerEventData&) override { Tint({0.26f, 0.63f, 0.28f, 1}); }
  void OnPointerDown(PointerEventData&) override { Tint({0.15f, 0.4f, 0.16f, 1}); }
  // A release returns to the hover tint, and the idle green comes back with the exit event.
  void OnPointerUp(PointerEventData&) override { Tint({0.55f, 0.85f, 0.55f, 1}); }
  void OnPointerClick(PointerEventData&) override {
    ++clicks;
    // The count has already gone up, so a caption bound later starts from the true number.
    if (caption) caption->text = "Clicked " + std::to_string(clicks);
  }

 private:
  void Tint(Color c) {
    if (image) image->color = c;
  }
};

void Floor(Scene& s, const char* name, Vector3 position, Vector2 size, float angle) {
  GameObject& floor = s.Create({.name = name, .position = position, .eulerAngles = {0, 0, angle}});
  floor.AddComponent<BoxCollider2D>().SetSize(size);
  SpriteRenderer& r = floor.AddComponent<SpriteRenderer>();
  r.sprite = Sprite::Load("art/counter.svg");
  const Vector2 natural = r.sprite.worldSize();
  // Each axis is scaled on its own, so the picture is stretched to the asked size and does not
  // keep its proportions.
  floor.transform.localScale = {size.x / natural.x, size.y / natural.y, 1};
}

}  // namespace

Scene::Builder DemoSceneBuilder() {
  return [](Scene& s) {
    s.Create({.name = "Main Camera"}).AddComponent<Camera>();
    GameObject& back = s.Create({.name = "Background"});
    SpriteRenderer& backRenderer = back.AddComponent<SpriteRenderer>();
    backRenderer.sprite = Sprite::Load("art/background.svg");
    backRenderer.sortingOrder = -100;
    const Vector2 natural = backRenderer.sprite.worldSize();
    // One factor for both axes keeps the picture's proportions and makes it 10.8 wide: a natural
    // width of 5.4 gives a scale of 2. A picture without a size keeps its scale, which avoids a
    // division by zero.
    if (natural.x > 0) back.transform.localScale = {10.8f / natural.x, 10.8f / natural.x, 1};

    Floor(s, "Floor", {0, -7.5f, 0}, {10, 0.6f}, 0);
    Floor(s, "RampLeft", {-3, -2, 0}, {4.5f, 0.4f}, -18);
    Floor(s, "RampRight", {3, -4.5f, 0}, {4.5f, 0.4f}, 15);

    const char* fruit[] = {"art/fruit_apple_red.svg", "art/fruit_orange.svg", "art/fruit_kiwi.svg",
                           "art/fruit_lemon.svg", "art/fruit_peach.svg", "art/fruit_watermelon.svg"};
    for (int i = 0; i < 12; ++i) {
      const float x = -4.0f + 0.7f * static_cast<float>(i);
      // The start heights repeat every four balls: 4, 5.3, 6.6 and 7.9. Ball 5 starts at x -0.5
      // and y 5.3, and the last one at x 3.7.
      GameObject& ball = s.Create({.name = "Ball", .position = {x, 4.0f + static_cast<float>(i % 4) * 1.3f, 0}});
      SpriteRenderer& r = ball.AddComponent<SpriteRenderer>();
      // Six pictures serve twelve balls, so ball 7 shows the second picture again.
      r.sprite = Sprite::Load(fruit[i % 6]);
      const Vector2 size = r.sprite.worldSize();
      // Scales each picture to a width of 1, whatever its natural size; an empty picture falls
      // back to 1.
      const float k = size.x > 0 ? 1.0f / size.x : 1;
      ball.transform.localScale = {k, k, 1};
      Rigidbody2D& body = ball.AddComponent<Rigidbody2D>();
      body.SetMass(1);
      auto& circle = ball.AddComponent<CircleCollider2D>();
      // The radius is given before scaling, so dividing by k cancels the ball's scale: with a
      // width of 4, k is 0.25, the radius 2, and the ball ends up with 0.5.
      circle.SetRadius(0.5f / k);
      circle.SetBounciness(0.55f);
    }

    GameObject& canvas = s.Create({.name = "CanvasUI"});
    canvas.AddComponent<Canvas>();
    GameObject& title = UiObject(s, {.name = "Title", .parent = &canvas, .anchor = {0.5f, 0.92f}, .size = {1000, 140}});
    RichTextLabel& rich = title.AddComponent<RichTextLabel>();
    rich.text = "<b>Engine</b> test scene: <color=#e8603c>bodies</color>, a label and a button";
    rich.fontSize = 52;
    rich.color = {0.22f, 0.16f, 0.12f, 1};
    GameObject& button = UiObject(s, {.name = "Button", .parent = &canvas, .anchor = {0.5f, 0.8f}, .size = {520, 150}});
    Image& image = button.AddComponent<Image>();
    image.color = {0.26f, 0.63f, 0.28f, 1};
    DemoButton& demo = button.AddComponent<DemoButton>();
    demo.image = image;
    // UiLabel turns off the caption's raycast target, so the pointer reaches the button's image
    // through the text.
    demo.caption = UiLabel(s, {.name = "Caption", .parent = &button, .stretch = true}, "Press me", 56, Color::white());
  };
}

}  // namespace jb
