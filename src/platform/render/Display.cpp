#include "platform/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/Resources.h"
#include "platform/render/DisplayDevice.h"
#include "platform/render/Texture.h"

namespace jb {
namespace {
// A null renderer means closed. The surface is set only offscreen; a software renderer in a window
// leaves it null. Close replaces the whole struct, so a field that must survive has to be carried
// over there.
struct DisplayState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
  bool software = false;
  int outputWidth = 0, outputHeight = 0;
  uint64_t generation = 1;
};
DisplayState gDisplay;
uint64_t gDamage = 0;  // uncovered or resized windows; a display opened again moves the generation

void RefreshOutputSize() {
  if (!gDisplay.renderer) return;
  int w = 0, h = 0;
  // If the query fails, the last known size stays in use.
  if (SDL_GetRendererOutputSize(gDisplay.renderer, &w, &h) == 0) {
    gDisplay.outputWidth = w;
    gDisplay.outputHeight = h;
  }
}

// The app icon in the window's title bar and task switcher, rasterised from its art at a size window
// managers show crisply. Without it the window opens with the system's default icon and one warning.
void SetWindowIcon(SDL_Window* window) {
  constexpr const char* kIconArt = "art/app_icon.svg";
  constexpr int kIconSide = 128;
  // Through Texture, so the icon passes the same guard and bounds as every other picture.
  const Texture art = Texture::Load(kIconArt);
  PixelImage pixels = art.loaded() ? art.ReadPixels(kIconSide, kIconSide) : PixelImage{};
  SDL_Surface* icon = pixels.empty() ? nullptr
                                     : SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), pixels.width,
                                                                          pixels.height, 32, pixels.width * 4,
                                                                          SDL_PIXELFORMAT_RGBA8888);
  if (!icon) {  // a refused file has had its warning from Texture
    if (art.loaded()) Log::Warning("the window has no icon: ", kIconArt, " could not be drawn");
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
}  // namespace

namespace detail {
SDL_Renderer* DisplayRenderer() { return gDisplay.renderer; }
SDL_Window* DisplayWindow() { return gDisplay.window; }
SDL_Surface* DisplaySurface() { return gDisplay.surface; }
// Null unless the software renderer draws. The window's surface is fetched on each call because
// SDL invalidates it when the window is resized, so callers should not hold on to it.
SDL_Surface* SoftwareTarget() {
  if (!gDisplay.renderer || !gDisplay.software) return nullptr;
  if (gDisplay.surface) return gDisplay.surface;
  return gDisplay.window ? SDL_GetWindowSurface(gDisplay.window) : nullptr;
}
uint64_t DisplayGeneration() { return gDisplay.generation; }
}  // namespace detail

bool Display::OpenWindow(const WindowOptions& options, std::string& error) {
  // The previous display is gone even if opening the new one fails.
  Close();
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Each side falls back separately: 0 x 700 opens as 540 x 700.
  const int w = options.width > 0 ? options.width : 540, h = options.height > 0 ? options.height : 960;
  gDisplay.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!gDisplay.window) {
    error = std::string("could not open a window: ") + SDL_GetError();
    return false;
  }
  SetWindowIcon(gDisplay.window);
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
  if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  // The software renderer draws into the window's surface. Unless told otherwise, SDL first tries to back that
  // surface with an accelerated renderer, which on a machine without a GPU loads a software OpenGL (Mesa and
  // LLVM, some 90 MB) to blit the finished frame. With the software renderer the plain surface does.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && SDL_strcasecmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  gDisplay.renderer = SDL_CreateRenderer(gDisplay.window, -1, rendererFlags);
  if (!gDisplay.renderer) {
    Log::Warning("no accelerated renderer (", SDL_GetError(), "); drawing with the software renderer");
    // Must precede the creation of the renderer. The hint is process-wide and outlasts this
    // window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    gDisplay.renderer = SDL_CreateRenderer(gDisplay.window, -1, SDL_RENDERER_SOFTWARE);
    gDisplay.software = true;
  }
  if (!gDisplay.renderer) {
    error = std::string("could not create a renderer: ") + SDL_GetError();
    // isOpen looks only at the renderer, so a window kept here would be on screen yet count as
    // closed.
    SDL_DestroyWindow(gDisplay.window);
    gDisplay.window = nullptr;
    return false;
  }
  SDL_RendererInfo info{};
  // The first attempt can also yield a software renderer, when the driver hint names it, so the
  // renderer itself is asked.
  if (SDL_GetRendererInfo(gDisplay.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) gDisplay.software = true;
  // Applies to fills and lines; textures carry their own blend mode.
  SDL_SetRenderDrawBlendMode(gDisplay.renderer, SDL_BLENDMODE_BLEND);
  ++gDisplay.generation;
  RefreshOutputSize();
  return true;
}

bool Display::OpenOffscreen(int width, int height, std::string& error) {
  Close();
  if (width <= 0 || height <= 0) {
    error = "the offscreen size must be positive";
    return false;
  }
  gDisplay.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!gDisplay.surface) {
    error = std::string("could not create the offscreen surface: ") + SDL_GetError();
    return false;
  }
  gDisplay.renderer = SDL_CreateSoftwareRenderer(gDisplay.surface);
  if (!gDisplay.renderer) {
    error = std::string("could not create the software renderer: ") + SDL_GetError();
    // The renderer would have drawn into this surface, so nothing else needs it once creation
    // fails.
    SDL_FreeSurface(gDisplay.surface);
    gDisplay.surface = nullptr;
    return false;
  }
  gDisplay.software = true;
  SDL_SetRenderDrawBlendMode(gDisplay.renderer, SDL_BLENDMODE_BLEND);
  ++gDisplay.generation;
  gDisplay.outputWidth = width;
  gDisplay.outputHeight = height;
  return true;
}

void Display::Close() {
  // The renderer goes before the surface or window it draws into.
  if (gDisplay.renderer) SDL_DestroyRenderer(gDisplay.renderer);
  if (gDisplay.surface) SDL_FreeSurface(gDisplay.surface);
  if (gDisplay.window) SDL_DestroyWindow(gDisplay.window);
  // Saved across the reset; starting again at 1 could match a value somebody still holds from an
  // earlier display.
  const uint64_t generation = gDisplay.generation + 1;
  gDisplay = DisplayState{};
  gDisplay.generation = generation;
}

bool Display::isOpen() { return gDisplay.renderer != nullptr; }
bool Display::isOffscreen() { return gDisplay.surface != nullptr; }
bool Display::isSoftware() { return gDisplay.renderer && gDisplay.software; }
int Display::outputWidth() { return gDisplay.outputWidth; }
int Display::outputHeight() { return gDisplay.outputHeight; }
Letterbox Display::letterbox() { return Letterbox::Fit(gDisplay.outputWidth, gDisplay.outputHeight); }

Vector2 Display::WindowToLogical(Vector2 window) {
  Vector2 output = window;
  // Offscreen there is no window, and the position is taken as output pixels. In a window 540 wide
  // with an output 1080 wide, x = 270 becomes 540 before the letterbox is applied.
  if (gDisplay.window) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(gDisplay.window, &ww, &wh);
    // Avoids dividing by a zero window size.
    if (ww > 0 && wh > 0) {
      output.x *= static_cast<float>(gDisplay.outputWidth) / static_cast<float>(ww);
      output.y *= static_cast<float>(gDisplay.outputHeight) / static_cast<float>(wh);
    }
  }
  return letterbox().OutputToLogical(output);
}

Vector2 Display::NormalisedToLogical(Vector2 normalised) {
  return letterbox().OutputToLogical({normalised.x * static_cast<float>(gDisplay.outputWidth),
                                      normalised.y * static_cast<float>(gDisplay.outputHeight)});
}

void Display::OnResized() {
  RefreshOutputSize();
  Damage();
}
void Display::Damage() { ++gDamage; }
bool Display::framebufferAcceleration() {
  // SDL_TRUE is the answer when the hint has not been set.
  return SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_TRUE) == SDL_TRUE;
}

int Display::refreshRate() {
  SDL_DisplayMode mode{};
  if (!gDisplay.window || SDL_GetWindowDisplayMode(gDisplay.window, &mode) != 0) return 0;
  return mode.refresh_rate;
}
// Both counters only grow, so the sum changes whenever either does.
uint64_t Display::damage() { return gDamage + gDisplay.generation; }

}  // namespace jb
