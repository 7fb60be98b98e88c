// Pointer events: which object the pointer hits, which handler gets each event, and in which order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandlers.h"
#include "UiFixture.h"

namespace jb {
namespace {

std::vector<std::string> gEvents;

// Writes "<object>:<event>" for every pointer event it gets.
class Recorder : public ComponentOf<Recorder>,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(PointerEventData& data) override {
    Note("Down");
    pressedObject = data.pointerPress.get();
  }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  GameObject* pressedObject = nullptr;

 private:
  void Note(const char* event) { gEvents.push_back(gameObject().name + ":" + event); }
};

using Events = std::vector<std::string>;

class EventSystemTest : public test::UiFixture {
 protected:
  void SetUp() override { gEvents.clear(); }
  // Two overlapping squares: B is the later sibling, so it is drawn on top where they overlap (x 300..400).
  Image& a = MakeImage(canvasObject, "A", {250, 300}, {200, 200});
  Image& b = MakeImage(canvasObject, "B", {450, 300}, {200, 200});
  static constexpr Vector2 kOnlyA{200, 300}, kOverlap{350, 300}, kOnlyB{520, 300}, kNothing{900, 1500};

  Events Take() {
    Events out;
    out.swap(gEvents);
    return out;
  }
};

TEST_F(EventSystemTest, HoverPressAndReleaseOverTwoOverlappingImages) {
  a.gameObject().AddComponent<Recorder>();
  b.gameObject().AddComponent<Recorder>();

  Pointer(kOnlyA, false);
  EXPECT_EQ(Take(), (Events{"A:Enter"}));
  Pointer(kOverlap, false);
  EXPECT_EQ(Take(), (Events{"A:Exit", "B:Enter"})) << "the later sibling is on top where they overlap";
  Pointer(kOnlyB, false);
  EXPECT_EQ(Take(), Events{}) << "still over B: no new enter";
  Pointer(kOverlap, true);
  EXPECT_EQ(Take(), (Events{"B:Down"}));
  Pointer(kOverlap, true);
  EXPECT_EQ(Take(), Events{}) << "holding is not pressing again";
  Pointer(kOverlap, false);
  EXPECT_EQ(Take(), (Events{"B:Up", "B:Click"}));
  Pointer(kNothing, false);
  EXPECT_EQ(Take(), (Events{"B:Exit"}));
}

TEST_F(EventSystemTest, OneFrameDeliversExitEnterDownUpClickInThatOrder) {
  a.gameObject().AddComponent<Recorder>();
  b.gameObject().AddComponent<Recorder>();
  Pointer(kOnlyA, false);
  Take();
  TapWithinOneFrame(kOnlyB);
  EXPECT_EQ(Take(), (Events{"A:Exit", "B:Enter", "B:Down", "B:Up", "B:Click"}));
}

TEST_F(EventSystemTest, UpGoesToThePressedObjectAndNoClickWhenReleasedElsewhere) {
  a.gameObject().AddComponent<Recorder>();
  b.gameObject().AddComponent<Recorder>();
  Pointer(kOnlyA, true);
  EXPECT_EQ(Take(), (Events{"A:Enter", "A:Down"}));
  Pointer(kOnlyB, true);
  EXPECT_EQ(Take(), (Events{"A:Exit", "B:Enter"}));
  Pointer(kOnlyB, false);
  EXPECT_EQ(Take(), (Events{"A:Up"})) << "released over B: A gets its up, nobody a click";
  // Back over A and released there after wandering off: that is a click on A.
  Pointer(kOnlyA, true);
  Pointer(kNothing, true);
  Pointer(kOnlyA, false);
  EXPECT_EQ(Take(), (Events{"B:Exit", "A:Enter", "A:Down", "A:Exit", "A:Enter", "A:Up", "A:Click"}));
}

TEST_F(EventSystemTest, TheTopmostTargetWins) {
  a.gameObject().AddComponent<Recorder>();
  b.gameObject().AddComponent<Recorder>();

  b.gameObject().SetSiblingIndex(0);  // now A is drawn last
  TapWithinOneFrame(kOverlap);
  EXPECT_EQ(Take(), (Events{"A:Enter", "A:Down", "A:Up", "A:Click"}));

  a.raycastTarget = false;  // A still draws, but the pointer passes through it
  TapWithinOneFrame(kOverlap);
  EXPECT_EQ(Take(), (Events{"A:Exit", "B:Enter", "B:Down", "B:Up", "B:Click"}));

  // A canvas of higher sorting order is on top of this one, though it was made later and its square first.
  GameObject& popupCanvas = MakeCanvas("Popup", 10);
  MakeImage(popupCanvas, "P", kOverlap, {50, 50}).gameObject().AddComponent<Recorder>();
  canvas.sortingOrder = 20;  // ... until this one is raised above it
  TapWithinOneFrame(kOverlap);
  EXPECT_EQ(Take(), (Events{"B:Down", "B:Up", "B:Click"}));
  canvas.sortingOrder = 0;
  TapWithinOneFrame(kOverlap);
  EXPECT_EQ(Take(), (Events{"B:Exit", "P:Enter", "P:Down", "P:Up", "P:Click"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestParentWithAHandler) {
  GameObject& card = MakeRect(canvasObject, "Card", {540, 960}, {400, 400});
  Recorder& cardRecorder = card.AddComponent<Recorder>();
  MakeImage(card, "Picture", {-100, 0}, {100, 100});                                   // no handler
  MakeImage(card, "Badge", {100, 0}, {100, 100}).gameObject().AddComponent<Recorder>();  // its own handler

  TapWithinOneFrame({440, 960});  // on the picture
  EXPECT_EQ(Take(), (Events{"Card:Enter", "Card:Down", "Card:Up", "Card:Click"}));
  EXPECT_EQ(cardRecorder.pressedObject, &card) << "the object pressed is the one whose handler took it";
  TapWithinOneFrame({640, 960});  // on the badge: the nearest handler is its own, the card gets nothing
  EXPECT_EQ(Take(), (Events{"Card:Exit", "Badge:Enter", "Badge:Down", "Badge:Up", "Badge:Click"}));
  TapWithinOneFrame({540, 1100});  // on the card itself, which has no graphic: nothing is hit
  EXPECT_EQ(Take(), (Events{"Badge:Exit"}));
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
  a.gameObject().AddComponent<Recorder>();
  b.gameObject().AddComponent<Recorder>();
  b.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;

  TapWithinOneFrame(kOverlap);
  EXPECT_EQ(Take(), (Events{"A:Enter", "A:Down", "A:Up", "A:Click"}));
  Input::SetPointerPosition(kOnlyB);
  EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "world input may use a touch that falls through the interface";
  Input::SetPointerPosition(kOverlap);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST_F(EventSystemTest, ANonInteractableGroupCatchesThePointerButCallsNoHandler) {
  GameObject& popup = MakeRect(canvasObject, "Popup", {540, 960}, {1080, 1920});
  popup.AddComponent<Recorder>();
  CanvasGroup& outer = popup.AddComponent<CanvasGroup>();
  GameObject& panel = MakeRect(popup, "Panel", {0, 0}, {1080, 1920});
  CanvasGroup& inner = panel.AddComponent<CanvasGroup>();
  inner.interactable = false;
  MakeImage(panel, "Cover", {0, 0}, {1080, 1920}).gameObject().AddComponent<Recorder>();

  TapWithinOneFrame(kOverlap);
  EXPECT_EQ(Take(), Events{}) << "neither the cover, the popup above it, nor A and B under it hear anything";
  Input::SetPointerPosition(kOverlap);
  EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "the disabled popup still keeps touches from the world";

  inner.interactable = true;
  outer.interactable = false;  // any group above switches it off
  TapWithinOneFrame(kOverlap);
  EXPECT_EQ(Take(), Events{});
  outer.interactable = true;
  TapWithinOneFrame(kOverlap);
  EXPECT_EQ(Take(), (Events{"Cover:Enter", "Cover:Down", "Cover:Up", "Cover:Click"}));
}

TEST_F(EventSystemTest, AFingerHoversOnlyWhileItTouches) {
  a.gameObject().AddComponent<Recorder>();
  b.gameObject().AddComponent<Recorder>();
  Input::SetTouchCount(1);
  Pointer(kOnlyA, true);
  EXPECT_EQ(Take(), (Events{"A:Enter", "A:Down"}));
  Input::SetTouchCount(0);
  Pointer(kOnlyA, false);
  EXPECT_EQ(Take(), (Events{"A:Up", "A:Click", "A:Exit"})) << "a lifted finger leaves what it touched";
  stepped.Step(3);
  EXPECT_EQ(Take(), Events{}) << "and does not hover there afterwards";
  Input::SetTouchCount(1);
  Pointer(kOnlyA, true);
  EXPECT_EQ(Take(), (Events{"A:Enter", "A:Down"})) << "the next touch enters before it presses";
  Input::SetTouchCount(0);
  Pointer(kOnlyA, false);
  Take();
  Pointer(kOnlyB, false);  // no finger down, yet the pointer moved: a mouse, which hovers
  EXPECT_EQ(Take(), (Events{"B:Enter"}));
}

TEST_F(EventSystemTest, HiddenOrDestroyedTargetsStopGettingEvents) {
  a.gameObject().AddComponent<Recorder>();
  Pointer(kOnlyA, true);
  EXPECT_EQ(Take(), (Events{"A:Enter", "A:Down"}));
  scene.Destroy(a.gameObject());
  stepped.Step();  // the destroy lands at the end of this frame
  Pointer(kOnlyA, false);
  EXPECT_EQ(Take(), Events{}) << "a destroyed object gets no up, and nothing dangles";
  b.gameObject().AddComponent<Recorder>();
  b.gameObject().SetActive(false);
  TapWithinOneFrame(kOnlyB);
  EXPECT_EQ(Take(), Events{});
}

}  // namespace
}  // namespace jb
