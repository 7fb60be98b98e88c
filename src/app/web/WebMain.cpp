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
#include "app/web/WebPlayState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Platform.h"
#include "platform/kits/analytics/NullAnalyticsSink.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "session/StoredProgress.h"

namespace jb {
namespace {

// Where the page's data puts the assets (with the fonts among them), and where IndexedDB is mounted.
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kProgressFolder = "/progress/";

struct WebGame {
  // No analytics are kept on the web; their day starts and ends tell the page whether a day is in play, for
  // its wake lock.
  NullAnalyticsSink analytics;
  WebPlayState playState{analytics};
  // One tab at a time holds the progress: the page takes a lock before it starts the game.
  Program program{{"--assets", kAssetRoot, "--data-dir", kProgressFolder}, ProgramHost::Browser};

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
  KeyValueStore* store = game.program.store();
  if (game.syncing || !store) return;
  const int64_t writes = store->fileWrites();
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
  const int64_t drawnBefore = game.program.render().framesDrawn();
  game.program.Tick();
  if (!game.firstFrameTold && game.program.render().framesDrawn() > drawnBefore) {
    game.firstFrameTold = true;
    MAIN_THREAD_EM_ASM({
      if (Module.juicebarFirstFrame) Module.juicebarFirstFrame();
    });
  }
  SyncProgress(game);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++game.statFrames;
  game.statTotalMs += ms;
  game.statMaxMs = std::max(game.statMaxMs, ms);
}

// The game cannot start: the reason goes to the page at once (through its onAbort), not only to the console
// (where the program has printed it).
int Fail(const std::string& reason) {
  const std::string message = "juicebar: " + reason;
  MAIN_THREAD_EM_ASM({ abort(UTF8ToString($0)); }, message.c_str());
  return 1;
}

int Start() {
  // WebGL, through SDL's OpenGL ES 2 renderer (SDL reads its hints from the environment too).
  setenv("SDL_RENDER_DRIVER", "opengles2", 0);
  auto* game = new WebGame();  // lives as long as the page
  game->program.SetAnalyticsSink(&game->playState.analytics());
  if (!game->program.Start()) return Fail(game->program.error());
  game->playState.Attach(game->program.scene());
  // 0, not the store's count: progress the store took from localStorage at its start is copied to IndexedDB.
  game->syncedWrites = 0;
  TellProgress();
  gGame = game;
  // 0: at the browser's animation frames, paced to the display, and none while the page is hidden.
  emscripten_set_main_loop_arg(Frame, game, 0, true);
  return 0;
}

}  // namespace
}  // namespace jb

namespace jb {
namespace {

// The box of `object` as fractions of the canvas, {"x","y","w","h"} with x, y its top-left; "" when it has none.
// A control's box is its rectangle; an object of the world (a fruit, the blender's button) gets a box of one
// unit around its position, as the main camera shows it.
std::string BoxOf(const GameObject& object) {
  const RectTransform* rect = RectTransform::Of(object);
  const Camera* camera = Camera::main();
  const Letterbox box = Display::letterbox();
  if ((!rect && !camera) || box.outputWidth <= 0 || box.outputHeight <= 0) return "";
  Vector2 a, b;
  if (rect) {
    const Rect local = rect->rect();
    a = box.LogicalToOutput(rect->LocalToCanvas({local.x, local.y}));
    b = box.LogicalToOutput(rect->LocalToCanvas({local.x + local.width, local.y + local.height}));
  } else {
    const Vector3 at = camera->WorldToScreenPoint(object.transform.position());
    const float half = camera->pixelsPerUnit() / 2;
    a = box.LogicalToOutput({at.x - half, at.y - half});
    b = box.LogicalToOutput({at.x + half, at.y + half});
  }
  const float w = static_cast<float>(box.outputWidth), h = static_cast<float>(box.outputHeight);
  char text[160];
  std::snprintf(text, sizeof text, "{\"x\":%.5f,\"y\":%.5f,\"w\":%.5f,\"h\":%.5f}", std::min(a.x, b.x) / w,
                std::min(a.y, b.y) / h, std::abs(b.x - a.x) / w, std::abs(b.y - a.y) / h);
  return text;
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
  game->program.SetHidden(true);
  jb::Platform::FeedWindowEvent(jb::WindowEventKind::EnteredBackground);
  game->program.scene().SendApplicationPause(true);
  jb::SyncProgress(*game);
}

EMSCRIPTEN_KEEPALIVE void jb_web_page_shown() {
  jb::WebGame* game = jb::gGame;
  if (!game || !game->hidden) return;
  game->hidden = false;
  game->program.SetHidden(false);
  jb::Platform::FeedWindowEvent(jb::WindowEventKind::EnteredForeground);
  game->program.scene().SendApplicationPause(false);
}

// The box of the first active object of that name (see BoxOf); "" when there is none. For the page's tests,
// which press the game's buttons as a player would.
EMSCRIPTEN_KEEPALIVE const char* jb_web_locate(const char* name) {
  static std::string answer;
  answer.clear();
  jb::WebGame* game = jb::gGame;
  const jb::GameObject* object = game && name ? game->program.scene().Find(name) : nullptr;
  if (object && object->activeInHierarchy()) answer = jb::BoxOf(*object);
  return answer.c_str();
}

// The boxes of every active body of the world with that name, as a JSON array: the fruit in flight, for a test
// that cuts them by touch.
EMSCRIPTEN_KEEPALIVE const char* jb_web_locate_bodies(const char* name) {
  static std::string answer;
  answer = "[";
  jb::WebGame* game = jb::gGame;
  if (game && name) {
    for (const jb::Rigidbody2D* body : game->program.scene().FindObjectsOfType<jb::Rigidbody2D>()) {
      if (body->gameObject().name != name) continue;
      const std::string box = jb::BoxOf(body->gameObject());
      if (box.empty()) continue;
      if (answer.size() > 1) answer += ',';
      answer += box;
    }
  }
  answer += ']';
  return answer.c_str();
}

// The text of the active label of that name, "" when there is none. For the page's tests, which read what the
// player reads (the money on the counter, a gift's amounts).
EMSCRIPTEN_KEEPALIVE const char* jb_web_text(const char* name) {
  static std::string answer;
  answer.clear();
  jb::WebGame* game = jb::gGame;
  const jb::GameObject* object = game && name ? game->program.scene().Find(name) : nullptr;
  if (const jb::TextLabel* label = object ? object->GetComponent<jb::TextLabel>() : nullptr) answer = label->text;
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
