// The game as a web page. The browser drives the frames (one an animation frame) instead of a loop of our own;
// the progress lives in the browser's IndexedDB, mounted at /progress by web/juicebar-pre.js before main runs,
// and copied back there after every save. The page (web/index.html) is told of the first frame and of each
// saved progress, and calls in when it is hidden or shown again.

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Program.h"
#include "session/StoredProgress.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Platform.h"
#include "platform/device/Resources.h"
#include "platform/device/SuspendableClock.h"
#include "platform/kits/ads/LocalAdNetwork.h"
#include "platform/kits/analytics/NullAnalyticsSink.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "scene/GameScene.h"

namespace jb {
namespace {

// Where the page's data puts the assets (with the fonts among them), and where IndexedDB is mounted.
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kProgressFolder = "/progress/";

struct WebGame {
  SystemClock systemClock;
  SuspendableClock clock{systemClock};
  std::shared_ptr<GameAssets> assets;
  std::unique_ptr<KeyValueStore> store;
  LocalAdNetwork adNetwork;
  // No analytics file on the web: it would grow in the browser's storage without end.
  NullAnalyticsSink analytics;
  std::unique_ptr<Scene> scene;
  RenderSystem* render = nullptr;

  bool firstFrameTold = false;
  bool hidden = false;
  // The store's writes as of the copy to IndexedDB in flight (or last made), and whether one is in flight.
  int64_t syncedWrites = 0;
  bool syncing = false;

  // The game's own time per frame since the page last asked.
  int statFrames = 0;
  double statTotalMs = 0, statMaxMs = 0;
};

WebGame* gGame = nullptr;

void TellProgress() {
  // The values as stored, so a reload can be checked against them; a new player's are the session's defaults.
  const StoredProgress stored = StoredProgress::Read(/*quiet=*/true);
  const int day = stored.day;
  const double money = stored.money;
  const int fruit = stored.fruitAmmount;
  MAIN_THREAD_EM_ASM(
      {
        if (Module.juicebarProgress) Module.juicebarProgress({day : $0, money : $1, fruit : $2});
      },
      day, money, fruit);
}

// Starts copying the store to IndexedDB when it changed since the last copy; one copy at a time, the next
// one starting from the frame after it ends.
void SyncProgress(WebGame& game) {
  if (game.syncing || !game.store) return;
  const int64_t writes = game.store->fileWrites();
  if (writes == game.syncedWrites) return;
  game.syncing = true;
  game.syncedWrites = writes;
  MAIN_THREAD_EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.error("juicebar: the progress could not be stored in the browser: " + err);
      Module._jb_web_synced(err ? 0 : 1);
    });
  });
}

void Frame(void* arg) {
  WebGame& game = *static_cast<WebGame*>(arg);
  const auto start = std::chrono::steady_clock::now();
  Platform::PollEvents(*game.scene);
  game.clock.Suspend(game.hidden || Platform::inBackground());
  if (!game.clock.suspended()) {
    const int64_t drawnBefore = game.render->framesDrawn();
    game.scene->Frame();
    // A page has nowhere to quit to: where the desktop game closes (the back key on the menu), it stays.
    if (game.scene->quitRequested()) game.scene->CancelQuit();
    if (!game.firstFrameTold && game.render->framesDrawn() > drawnBefore) {
      game.firstFrameTold = true;
      MAIN_THREAD_EM_ASM({
        if (Module.juicebarFirstFrame) Module.juicebarFirstFrame();
      });
    }
  }
  SyncProgress(game);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++game.statFrames;
  game.statTotalMs += ms;
  game.statMaxMs = std::max(game.statMaxMs, ms);
}

// The game cannot start: the reason goes to the page at once (through its onAbort), not only to the console.
int Fail(const std::string& reason) {
  const std::string message = "juicebar: " + reason;
  std::fprintf(stderr, "%s\n", message.c_str());
  MAIN_THREAD_EM_ASM({ abort(UTF8ToString($0)); }, message.c_str());
  return 1;
}

int Start() {
  Log::SetLevel(LogLevel::Warning);
  Random::InitState(static_cast<uint64_t>(SteppedClock::SystemUnixNow() * 1000.0));
  auto* game = new WebGame();  // lives as long as the page
  Time::Bind(&game->clock);
  Time::Reset();
  Resources::SetAssetRoot(kAssetRoot);

  std::string error;
  game->assets = LoadGameAssets(error);
  if (!game->assets) return Fail(error);
  // WebGL, through SDL's OpenGL ES 2 renderer (SDL reads its hints from the environment too).
  setenv("SDL_RENDER_DRIVER", "opengles2", 0);
  if (!Platform::Start({})) return Fail(Platform::error());
  // One tab at a time holds the progress: the page takes a lock before it starts the game.
  game->store = KeyValueStore::Open(kProgressFolder);
  game->syncedWrites = game->store->fileWrites();
  Prefs::Bind(game->store.get());
  TellProgress();
  game->assets->services = {.ads = &game->adNetwork, .analytics = &game->analytics};

  game->scene = std::make_unique<Scene>(GameSceneBuilder(game->assets));
  game->render = &game->scene->System<RenderSystem>();
  game->render->SetDrawMode(DrawMode::WhenChanged);
  game->scene->Build();
  gGame = game;
  // 0: at the browser's animation frames, paced to the display, and none while the page is hidden.
  emscripten_set_main_loop_arg(Frame, game, 0, true);
  return 0;
}

}  // namespace
}  // namespace jb

extern "C" {

// IndexedDB has (ok == 0: could not take) the copy started by SyncProgress. A save made while it was on its
// way is copied at once: a hidden page runs no frames to do it later.
EMSCRIPTEN_KEEPALIVE void jb_web_synced(int ok) {
  if (!jb::gGame) return;
  jb::gGame->syncing = false;
  if (ok) jb::TellProgress();
  jb::SyncProgress(*jb::gGame);
}

// The page went out of sight (another tab or app, the phone locked, the page closing): a phone app's pause. The progress is saved now, and copied to IndexedDB before the next frame.
EMSCRIPTEN_KEEPALIVE void jb_web_page_hidden() {
  jb::WebGame* game = jb::gGame;
  if (!game || game->hidden) return;
  game->hidden = true;
  jb::Platform::FeedWindowEvent(jb::WindowEventKind::EnteredBackground);
  game->scene->SendApplicationPause(true);
  jb::SyncProgress(*game);
}

EMSCRIPTEN_KEEPALIVE void jb_web_page_shown() {
  jb::WebGame* game = jb::gGame;
  if (!game || !game->hidden) return;
  game->hidden = false;
  jb::Platform::FeedWindowEvent(jb::WindowEventKind::EnteredForeground);
  game->scene->SendApplicationPause(false);
}

// The box of the active object of that name as fractions of the canvas, {"x","y","w","h"} with x, y its
// top-left; "" when there is none. For the page's tests, which press the game's buttons as a player would.
EMSCRIPTEN_KEEPALIVE const char* jb_web_locate(const char* name) {
  static std::string answer;
  answer.clear();
  jb::WebGame* game = jb::gGame;
  if (!game || !name) return answer.c_str();
  const jb::GameObject* object = game->scene->Find(name);
  const jb::RectTransform* rect = object && object->activeInHierarchy() ? jb::RectTransform::Of(*object) : nullptr;
  const jb::Letterbox box = jb::Display::letterbox();
  if (!rect || box.outputWidth <= 0 || box.outputHeight <= 0) return answer.c_str();
  const jb::Rect local = rect->rect();
  const jb::Vector2 a = box.LogicalToOutput(rect->LocalToCanvas({local.x, local.y}));
  const jb::Vector2 b = box.LogicalToOutput(rect->LocalToCanvas({local.x + local.width, local.y + local.height}));
  const float w = static_cast<float>(box.outputWidth), h = static_cast<float>(box.outputHeight);
  char text[160];
  std::snprintf(text, sizeof text, "{\"x\":%.5f,\"y\":%.5f,\"w\":%.5f,\"h\":%.5f}", std::min(a.x, b.x) / w,
                std::min(a.y, b.y) / h, std::abs(b.x - a.x) / w, std::abs(b.y - a.y) / h);
  answer = text;
  return answer.c_str();
}

// {"frames","meanMs","maxMs"}: the game's own time per frame (events, update, draw) since the last call.
EMSCRIPTEN_KEEPALIVE const char* jb_web_frame_stats() {
  static std::string answer;
  jb::WebGame* game = jb::gGame;
  if (!game) return "";
  char text[120];
  std::snprintf(text, sizeof text, "{\"frames\":%d,\"meanMs\":%.3f,\"maxMs\":%.3f}", game->statFrames,
                game->statFrames ? game->statTotalMs / game->statFrames : 0.0, game->statMaxMs);
  game->statFrames = 0;
  game->statTotalMs = game->statMaxMs = 0;
  answer = text;
  return answer.c_str();
}

}  // extern "C"

int main() { return jb::Start(); }
