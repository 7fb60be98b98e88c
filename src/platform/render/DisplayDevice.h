#pragma once
// Inside the render module only: the SDL objects behind Display. Forward declarations, no SDL header, so the
// render sources share them without exposing SDL to the rest of the engine.

#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace jb::detail {

SDL_Renderer* DisplayRenderer();  // none when no display is open
SDL_Window* DisplayWindow();
SDL_Surface* DisplaySurface();    // the offscreen target, or none
// The surface the software renderer draws into (the offscreen target or the window's surface); none when the
// renderer is accelerated or no display is open.
SDL_Surface* SoftwareTarget();
// Changes whenever a renderer is created or destroyed; textures made for an older one are stale.
uint64_t DisplayGeneration();

}  // namespace jb::detail
