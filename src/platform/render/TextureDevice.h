#pragma once
// Inside the render module only: the SDL texture behind a Texture, for the display that is open now.

struct SDL_Texture;

namespace jb {
class Texture;
namespace detail {

// The texture to draw `texture` with when its whole image covers (wantWidth x wantHeight) device pixels:
// an SVG is rasterised for that size's bucket. rasterWidth/Height receive the pixel size of the result.
// None when no display is open or the texture is not valid.
SDL_Texture* AcquireTexture(const Texture& texture, float wantWidth, float wantHeight, int& rasterWidth,
                            int& rasterHeight);
// Counts a drawn frame, by which the rasters' last use is told.
void NoteFrameDrawn();

}  // namespace detail
}  // namespace jb
