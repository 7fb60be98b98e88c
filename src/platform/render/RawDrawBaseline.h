#pragma once
// RawDrawBaseline: sprites drawn straight through SDL (one copy each, no sorting, no transforms) into the open
// display, and a frame's recorded SDL calls played again with nothing around them. The yardsticks the render
// benchmarks and --bench compare RenderSystem with; not for game code.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace jb {

// One frame's SDL calls as RenderSystem made them, in output pixels (RenderSystem::SetRecorder). The textures
// are the renderer's own and stay valid while the texture cache holds them.
struct RecordedDraws {
  enum class Kind { Clear, Clip, Copy, Fill, Mesh };
  struct Op {
    Kind kind = Kind::Copy;
    void* texture = nullptr;     // Copy, Mesh (null: vertex colours only)
    int src[4]{};                // Copy: source pixels; Clip: the clip rectangle
    float out[4]{};              // Copy, Fill: output rectangle
    double angle = 0;            // Copy
    float center[2]{};           // Copy
    int flip = 0;                // Copy
    uint8_t color[4]{};          // Copy: tint; Fill, Clear: colour
    size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Mesh
  };
  // The layout of SDL_Vertex.
  struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float u = 0, v = 0;
  };
  std::vector<Op> ops;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  void Clear() { ops.clear(), vertices.clear(), indices.clear(); }
};

class RawDrawBaseline {
 public:
  // Clears the output, then copies `texture` into each rectangle (output pixels, top-left origin).
  // False with no display.
  static bool DrawFrame(const Texture& texture, std::span<const Rect> outputRects, std::span<const float> rotations);
  // Makes the recorded calls again, one SDL call each, and presents when drawing into a window. False with no
  // display.
  static bool Replay(const RecordedDraws& draws);
};

}  // namespace jb
