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
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Platform.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "session/StoredProgress.h"

namespace jb {
namespace {

// Where the page's data puts the assets (with the fonts among them), and where IndexedDB is mounted.
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kProgressFolder = "/progress/";

struct WebGame {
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
  if (!game->program.Start()) return Fail(game->program.error());
  game->syncedWrites = game->program.store()->fileWrites();
  TellProgress();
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

// The box of the active object of that name as fractions of the canvas, {"x","y","w","h"} with x, y its
// top-left; "" when there is none. For the page's tests, which press the game's buttons as a player would.
EMSCRIPTEN_KEEPALIVE const char* jb_web_locate(const char* name) {
  static std::string answer;
  answer.clear();
  jb::WebGame* game = jb::gGame;
  if (!game || !name) return answer.c_str();
  const jb::GameObject* object = game->program.scene().Find(name);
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
