/*
 * Draws directly with SDL calls on the open display's renderer, in two ways: one texture repeated
 * over a list of rectangles, or a recorded list of operations played back in order. Both return
 * false when there is no renderer. Replay also presents the frame when drawing goes to a window,
 * while DrawFrame leaves it unpresented.
 */
#include "platform/render/RawDrawBaseline.h"

#include <SDL.h>

#include "platform/render/DisplayDevice.h"
#include "platform/render/TextureDevice.h"

namespace jb {

bool RawDrawBaseline::DrawFrame(const Texture& texture, std::span<const Rect> outputRects,
                                std::span<const float> rotations) {
  SDL_Renderer* r = detail::DisplayRenderer();
  if (!r || outputRects.empty()) return false;
  int rw = 0, rh = 0;
  // The texture is acquired once, for the first rectangle's size, and stretched to fit any
  // rectangle of another size.
  SDL_Texture* t = detail::AcquireTexture(texture, outputRects[0].width, outputRects[0].height, rw, rh);
  if (!t) return false;
  SDL_SetRenderDrawColor(r, 237, 227, 204, 255);
  SDL_RenderClear(r);
  for (size_t i = 0; i < outputRects.size(); ++i) {
    const Rect& d = outputRects[i];
    const SDL_FRect dest{d.x, d.y, d.width, d.height};
    // The rotations may be fewer than the rectangles; those without one are drawn at 0 degrees.
    const double angle = i < rotations.size() ? static_cast<double>(rotations[i]) : 0.0;
    SDL_RenderCopyExF(r, t, nullptr, &dest, angle, nullptr, SDL_FLIP_NONE);
  }
  return true;
}

}  // namespace jb

namespace jb {

// Replay reinterprets recorded vertices as SDL_Vertex, so the sizes must agree. This checks the
// size only: the order and types of the fields have to be kept matching by hand.
static_assert(sizeof(RecordedDraws::Vertex) == sizeof(SDL_Vertex));

bool RawDrawBaseline::Replay(const RecordedDraws& draws) {
  SDL_Renderer* r = detail::DisplayRenderer();
  if (!r) return false;
  for (const RecordedDraws::Op& op : draws.ops) {
    switch (op.kind) {
      case RecordedDraws::Kind::Clear:
        SDL_SetRenderDrawColor(r, op.color[0], op.color[1], op.color[2], op.color[3]);
        SDL_RenderClear(r);
        break;
      case RecordedDraws::Kind::Clip: {
        const SDL_Rect clip{op.src[0], op.src[1], op.src[2], op.src[3]};
        // The clip is renderer state and applies to the operations after it until another Clip
        // replaces it.
        SDL_RenderSetClipRect(r, &clip);
        break;
      }
      case RecordedDraws::Kind::Copy: {
        auto* t = static_cast<SDL_Texture*>(op.texture);
        const SDL_Rect src{op.src[0], op.src[1], op.src[2], op.src[3]};
        const SDL_FRect out{op.out[0], op.out[1], op.out[2], op.out[3]};
        const SDL_FPoint center{op.center[0], op.center[1]};
        // Colour and alpha modulation stay on the texture between copies, so both are set each
        // time; otherwise an earlier tint would carry over.
        SDL_SetTextureColorMod(t, op.color[0], op.color[1], op.color[2]);
        SDL_SetTextureAlphaMod(t, op.color[3]);
        SDL_RenderCopyExF(r, t, &src, &out, op.angle, &center, static_cast<SDL_RendererFlip>(op.flip));
        break;
      }
      case RecordedDraws::Kind::Fill: {
        const SDL_FRect out{op.out[0], op.out[1], op.out[2], op.out[3]};
        SDL_SetRenderDrawColor(r, op.color[0], op.color[1], op.color[2], op.color[3]);
        SDL_RenderFillRectF(r, &out);
        break;
      }
      case RecordedDraws::Kind::Mesh: {
        auto* t = static_cast<SDL_Texture*>(op.texture);
        if (t) SDL_SetTextureColorMod(t, 255, 255, 255), SDL_SetTextureAlphaMod(t, 255);
        // The pointer starts at the operation's own first vertex, so its indices count from there:
        // index 0 is vertices[firstVertex] of the whole list.
        const auto* vertices = reinterpret_cast<const SDL_Vertex*>(draws.vertices.data() + op.firstVertex);
        // Without indices SDL takes the vertices in order, three to a triangle. A null texture
        // draws with the vertex colours alone.
        SDL_RenderGeometry(r, t, vertices, static_cast<int>(op.vertexCount),
                           op.indexCount ? draws.indices.data() + op.firstIndex : nullptr,
                           static_cast<int>(op.indexCount));
        break;
      }
    }
  }
  // With an offscreen target the result stays in that surface, so there is no window to present
  // to.
  if (!detail::DisplaySurface()) SDL_RenderPresent(r);
  return true;
}

}  // namespace jb
