#include "platform/kits/ads/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/kits/ads/AdOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clickable.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextScaler.h"

namespace jb {

// The scene's side of the network: brings it up to date at the start of every frame. Owned by the scene; the
// two forget each other when either goes first.
class LocalAdNetwork::SceneHook final : public SceneSystem {
 public:
  explicit SceneHook(LocalAdNetwork& network) : network_(&network) {}
  // Runs when the scene goes first: clearing both pointers makes the network behave as having no
  // scene. After Forget there is nothing to clear, so a stale hook cannot wipe a newer attachment.
  ~SceneHook() override {
    if (network_) {
      network_->scene_ = nullptr;
      network_->hook_ = nullptr;
    }
  }
  void BeginFrame() override {
    if (network_) network_->Tick();
  }
  void Forget() { network_ = nullptr; }

 private:
  LocalAdNetwork* network_;
};

namespace {

constexpr Vector2 kBannerSize{720, 112};
constexpr Color kShade{0.05f, 0.05f, 0.08f, 0.92f};
constexpr Color kCard{0.97f, 0.95f, 0.9f, 1};
constexpr Color kInk{0.15f, 0.12f, 0.1f, 1};
constexpr Color kBannerColor{0.2f, 0.22f, 0.3f, 0.95f};

double Now() { return static_cast<double>(Time::realtimeSinceStartup()); }

// Gives the object a single anchor point and a centred pivot. The transform is returned so a
// caller can override the pivot, as PlaceBanner does.
RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 position, Vector2 size) {
  RectTransform& rt = RectTransform::Require(object);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

void Stretch(GameObject& object) {
  RectTransform& rt = RectTransform::Require(object);
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.anchoredPosition = {};
  rt.sizeDelta = {};
}

Image& Panel(Scene& scene, GameObject& parent, const char* name, Color color) {
  GameObject& object = scene.Create({.name = name, .parent = &parent});
  Image& image = object.AddComponent<Image>();
  image.color = color;
  return image;
}

TextLabel& Label(Scene& scene, GameObject& parent, const char* name, std::string text, float size, Color color,
                 Vector2 anchor, Vector2 position, Vector2 box) {
  GameObject& object = scene.Create({.name = name, .parent = &parent});
  Place(object, anchor, position, box);
  TextLabel& label = object.AddComponent<TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = color;
  label.raycastTarget = false;
  // Its words come in the player's language, some much longer than others: fitted to the box.
  object.AddComponent<TextScaler>().minFontSize = std::min(size, 36.0f);
  return label;
}

std::string CountdownText(const AdTexts& texts, bool rewarded, int seconds) {
  std::string text = rewarded ? texts.rewardIn : texts.closesIn;
  const std::string placeholder = "[seconds]", value = std::to_string(seconds);
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings)
    : settings_(std::move(settings)), self_(std::make_shared<LocalAdNetwork*>(this)) {}

LocalAdNetwork::~LocalAdNetwork() {
  *self_ = nullptr;
  // The scene still owns the hook after this, so the hook must not keep a pointer to a network
  // that is gone.
  if (hook_) hook_->Forget();
  // A scene being torn down is already disposing of its objects, so the views are removed only
  // from a live one.
  if (scene_ && !scene_->isTearingDown()) {
    RemoveView(overlay_);
    RemoveView(banner_);
  }
}

// An empty identifier leaves the network uninitialised and unattached. Attaching comes before the
// initialized_ check, so a repeated call moves the network to the current scene without restarting
// the rewarded load.
void LocalAdNetwork::Initialize(std::string_view gameId, bool testMode) {
  if (gameId.empty()) {
    listeners_.Notify([](AdListener& l) { l.OnAdError("ads: initialise: the game identifier is empty"); });
    return;
  }
  if (!testMode) Log::Debug("ads: the local network serves test adverts only");
  AttachTo(Scene::Current());
  if (initialized_) return;
  initialized_ = true;
  rewardedLoadAt_ = Now() + settings_.loadSeconds;
}

void LocalAdNetwork::AttachTo(Scene* scene) {
  // Returning here keeps a repeated Initialize from adding a second hook, which would tick the
  // network twice a frame.
  if (scene == scene_) return;
  if (hook_) hook_->Forget();
  hook_ = nullptr;
  scene_ = scene;
  overlay_.Reset();
  banner_.Reset();
  if (!scene_) return;
  auto hook = std::make_unique<SceneHook>(*this);
  // The plain pointer is taken before ownership moves to the scene; it is kept only to call
  // Forget.
  hook_ = hook.get();
  scene_->AddSystem(std::move(hook));
}

bool LocalAdNetwork::IsReady() const { return initialized_ && !showing_; }

// Placements other than the rewarded one need no loading, so even an unknown name is ready
// whenever the network is.
bool LocalAdNetwork::IsReady(std::string_view placementId) const {
  if (!IsReady()) return false;
  return placementId == settings_.rewardedPlacementId ? rewardedLoaded_ : true;
}

double LocalAdNetwork::secondsLeft() const { return showing_ ? std::max(0.0, showEndsAt_ - Now()) : 0.0; }

void LocalAdNetwork::Show() {
  if (!IsReady()) {
    Fail(settings_.defaultPlacementId, "ads: show: not ready");
    return;
  }
  Begin(settings_.defaultPlacementId, false);
}

void LocalAdNetwork::Show(std::string_view placementId) {
  const std::string id(placementId);
  if (!IsReady(id)) {
    Fail(id, "ads: show: placement \"" + id + "\" is not ready");
    return;
  }
  Begin(id, id == settings_.rewardedPlacementId);
}

// Readiness does not cover the scene, so a missing one is refused here before any state changes.
void LocalAdNetwork::Begin(const std::string& placementId, bool rewarded) {
  if (!scene_) {
    Fail(placementId, "ads: show: no scene to show the advert in");
    return;
  }
  showing_ = true;
  ++advertsShown_;
  showingRewarded_ = rewarded;
  showingPlacement_ = placementId;
  // With the default 5 seconds, an advert begun at 20 ends at the first Tick at or after 25.
  showEndsAt_ = Now() + settings_.advertSeconds;
  rewardedLoaded_ = false;  // every advert uses up the loaded video; the next one loads after it
  defaultReadyReported_ = false;
  SyncViews();
  // The callers pass a string other than showingPlacement_, so a listener that skips the advert
  // from inside this report does not empty the name for those after it.
  listeners_.Notify([&](AdListener& l) { l.OnAdStart(placementId); });
}

void LocalAdNetwork::End(ShowResult result) {
  // Makes a second end harmless: only the first result of an advert is reported.
  if (!showing_) return;
  // The state is settled before the report: a listener may ask for the next advert from inside it.
  showing_ = false;
  const std::string placementId = std::move(showingPlacement_);
  showingPlacement_.clear();
  // Loading restarts from the end of the advert, skipped or not: ended at 25 with 3 seconds to
  // load, the rewarded placement is due at 28.
  rewardedLoadAt_ = Now() + settings_.loadSeconds;
  SyncViews();
  listeners_.Notify([&](AdListener& l) { l.OnAdFinish(placementId, result); });
}

// Touches no state, so a request refused during an advert leaves that advert running. Listeners
// get a finish here without a start before it.
void LocalAdNetwork::Fail(const std::string& placementId, const std::string& message) {
  listeners_.Notify([&](AdListener& l) { l.OnAdError(message); });
  listeners_.Notify([&](AdListener& l) { l.OnAdFinish(placementId, ShowResult::Failed); });
}

void LocalAdNetwork::Skip() { End(ShowResult::Skipped); }

// Each step tests showing_ again, because a listener called in the step before may have begun
// another advert.
void LocalAdNetwork::Tick() {
  if (!initialized_) return;
  if (showing_ && Now() >= showEndsAt_) End(ShowResult::Finished);
  if (!showing_ && !defaultReadyReported_) {
    // Set before the report: a listener may call Show at once, and Begin then clears the flag.
    // Setting it afterwards would undo that, and the placement would not be reported ready after
    // that advert.
    defaultReadyReported_ = true;
    const std::string id = settings_.defaultPlacementId;
    listeners_.Notify([&](AdListener& l) { l.OnAdReady(id); });
  }
  if (!showing_ && !rewardedLoaded_ && Now() >= rewardedLoadAt_) {
    // Also set first, so the placement is ready inside the report and a Show made there can use it
    // up.
    rewardedLoaded_ = true;
    const std::string id = settings_.rewardedPlacementId;
    listeners_.Notify([&](AdListener& l) { l.OnAdReady(id); });
  }
  SyncViews();
}

// Needs initialising but no scene: the wish is stored, and SyncViews draws the strip once a scene
// can take it.
void LocalAdNetwork::ShowBanner(std::string_view placementId) {
  if (!initialized_) {
    listeners_.Notify([](AdListener& l) { l.OnAdError("ads: banner: the network is not initialised"); });
    return;
  }
  bannerShown_ = true;
  bannerPlacement_ = placementId;
  SyncViews();
}

void LocalAdNetwork::SetBannerPosition(BannerPosition position) {
  bannerPosition_ = position;
  PlaceBanner();
}

// Both forms take the strip off screen; the local network has nothing to keep loaded between them.
void LocalAdNetwork::HideBanner(bool /*destroy*/) {
  bannerShown_ = false;
  SyncViews();
}

// The views follow the state; a reload destroyed them with everything else, so they are built again here.
void LocalAdNetwork::SyncViews() {
  if (!scene_ || scene_->isBuilding() || scene_->isTearingDown()) return;
  if (showing_) {
    if (!overlay_) BuildOverlay(*scene_);
    const double left = secondsLeft();
    const int whole = static_cast<int>(std::ceil(left));
    if (AdOverlay* marker = marker_.get()) marker->secondsLeft = static_cast<float>(left);
    if (whole != shownSeconds_) {
      shownSeconds_ = whole;
      if (TextLabel* label = countdown_.get()) label->text = CountdownText(texts_, showingRewarded_, whole);
    }
  } else {
    RemoveView(overlay_);
  }
  if (bannerShown_) {
    if (!banner_) BuildBanner(*scene_);
  } else {
    RemoveView(banner_);
  }
}

// Takes the member itself, so that the reset makes SyncViews build a new view when one is next
// needed. An empty reference is fine, but a live object needs scene_ to be set, which both callers
// check.
void LocalAdNetwork::RemoveView(Ref<GameObject>& view) {
  if (GameObject* object = view.get()) {
    object->SetActive(false);  // gone from the pointer and from Find at once; destroyed at the frame's end
    scene_->Destroy(*object);
  }
  view.Reset();
}

void LocalAdNetwork::BuildOverlay(Scene& scene) {
  GameObject& root = scene.Create({.name = AdOverlay::kObjectName, .active = false});
  root.AddComponent<Canvas>().sortingOrder = kOverlaySortingOrder;
  AdOverlay& marker = root.AddComponent<AdOverlay>();
  marker.rewarded = showingRewarded_;
  marker.placementId = showingPlacement_;
  marker.secondsLeft = static_cast<float>(secondsLeft());
  marker.advertNumber = advertsShown_;
  marker_ = marker;

  // The shade covers the whole screen and catches every press, so the game beneath gets none.
  Image& shade = Panel(scene, root, "AdShade", kShade);
  Stretch(shade.gameObject());

  Image& card = Panel(scene, root, "AdCard", kCard);
  Place(card.gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 1100});
  GameObject& c = card.gameObject();
  Label(scene, c, "AdTitle", texts_.title, 110, kInk, {0.5f, 0.8f}, {}, {840, 160}).bold = true;
  Label(scene, c, "AdKind", showingRewarded_ ? texts_.rewarded : texts_.fullScreen, 60, kInk, {0.5f, 0.66f}, {},
        {840, 100});
  Label(scene, c, "AdNotice", texts_.notice, 40, kInk, {0.5f, 0.5f}, {},
        {780, 160});
  shownSeconds_ = static_cast<int>(std::ceil(secondsLeft()));
  countdown_ = Label(scene, c, AdOverlay::kCountdownName, CountdownText(texts_, showingRewarded_, shownSeconds_), 56,
                     kInk, {0.5f, 0.34f}, {}, {780, 100});

  GameObject& skip = scene.Create({.name = AdOverlay::kSkipButtonName, .parent = &c});
  Place(skip, {0.5f, 0.14f}, {}, {420, 140});
  skip.AddComponent<Image>().color = {0.85f, 0.33f, 0.15f, 1};
  Label(scene, skip, "AdSkipLabel", texts_.skip, 60, Color::white(), {0.5f, 0.5f}, {}, {400, 120});
  skip.AddComponent<Clickable>().onClick.AddListener([self = self_] {
    if (LocalAdNetwork* network = *self) network->Skip();
  });

  root.SetActive(true);
  overlay_ = root;
}

void LocalAdNetwork::BuildBanner(Scene& scene) {
  GameObject& root = scene.Create({.name = AdOverlay::kBannerName, .active = false});
  root.AddComponent<Canvas>().sortingOrder = kBannerSortingOrder;
  Image& strip = Panel(scene, root, "AdBannerStrip", kBannerColor);
  Label(scene, strip.gameObject(), "AdBannerLabel", texts_.banner, 48, Color::white(), {0.5f, 0.5f}, {},
        {kBannerSize.x - 20, kBannerSize.y - 10});
  root.SetActive(true);
  banner_ = root;
  PlaceBanner();
}

// Does nothing without a banner; the stored position is applied when one is built.
void LocalAdNetwork::PlaceBanner() {
  GameObject* root = banner_.get();
  GameObject* strip = root ? root->FindChild("AdBannerStrip") : nullptr;
  if (!strip) return;
  Vector2 anchor{0.5f, 0.5f};
  switch (bannerPosition_) {
    case BannerPosition::TopLeft: anchor = {0, 1}; break;
    case BannerPosition::TopCenter: anchor = {0.5f, 1}; break;
    case BannerPosition::TopRight: anchor = {1, 1}; break;
    case BannerPosition::BottomLeft: anchor = {0, 0}; break;
    case BannerPosition::BottomCenter: anchor = {0.5f, 0}; break;
    case BannerPosition::BottomRight: anchor = {1, 0}; break;
    case BannerPosition::Center: break;
  }
  RectTransform& rt = Place(*strip, anchor, {}, kBannerSize);
  // For BottomCenter the pivot becomes {0.5, 0}, so the strip's lower edge meets the screen's. The
  // centred pivot from Place would leave 56 of its 112 units outside.
  rt.pivot = anchor;  // flush against the screen's edges
}

}  // namespace jb
