#pragma once
// RenderSystem: draws the frame, and the low-level drawing API the interface and the world share.
//
// Coordinates of every drawing call: logical screen pixels of the portrait 1080 x 1920 screen, origin at the
// BOTTOM LEFT, y UP — the same as Input. Rotation angles are degrees counter-clockwise. The system converts
// to the display's letterboxed output itself.
//
// A frame: clear -> the world (every active Renderer through Camera::main(), sorted by sorting layer, then
// order in layer, then creation order) -> the overlays in ascending order (the UI canvases register one each
// with AddOverlay) -> present. With no Display open every call returns at once, so scenes run in tests.
// A headless run draws only the frames it asks for (SetDrawMode(OnRequest) + RequestFrame).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"

namespace jb {

class Renderer;

// One corner of a triangle: logical pixels, colour (multiplied with the texture), texture coordinate 0..1.
struct Vertex {
  Vector2 position;
  Color color = Color::white();
  Vector2 uv{};
};

struct TextureDraw {
  Texture texture;
  Rect source{};             // natural texture pixels, top-left origin; empty = the whole texture
  Rect dest{};               // logical pixels: x, y = bottom-left corner
  float rotation = 0;        // degrees counter-clockwise about the pivot
  Vector2 pivot{0.5f, 0.5f};  // normalised in dest, (0, 0) = bottom left
  Color tint = Color::white();  // alpha included
  bool flipX = false, flipY = false;
};

enum class DrawMode { EveryFrame, OnRequest };

class RenderSystem : public SceneSystem {
 public:
  explicit RenderSystem(Scene& scene);
  ~RenderSystem() override;

  // True when draws reach a display; false in tests without one (every draw is then a no-op).
  bool hasRenderer() const;

  // --- Low-level drawing, valid inside the frame's drawing (world renderers and overlays) ---
  void DrawTexture(const TextureDraw& draw);
  // Triangles; indices may be empty (then every three vertices make one). A texture that is not valid fills
  // with the vertex colours.
  void DrawGeometry(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices = {});
  void FillRect(Rect rect, Color color);
  // Clips later draws to the intersection of every pushed rectangle (logical pixels, bottom-left corner).
  void PushClipRect(Rect rect);
  void PopClipRect();
  // Output pixels per logical pixel; text and SVGs are rasterised at this density.
  float outputScale() const;

  // --- Overlays: drawn after the world, in ascending order (equal orders in registration order) ---
  using OverlayId = int;
  OverlayId AddOverlay(int order, std::function<void()> draw);
  void RemoveOverlay(OverlayId id);

  // --- Frames ---
  void SetDrawMode(DrawMode mode) { drawMode_ = mode; }
  DrawMode drawMode() const { return drawMode_; }
  // In OnRequest mode: draw the coming frame.
  void RequestFrame() { frameRequested_ = true; }
  // Draws a frame now (benchmarks, tests). False with no display.
  bool DrawFrame();
  int64_t framesDrawn() const { return framesDrawn_; }
  // Writes the last drawn frame as PNG. False (with the reason logged) when there is no frame or no file.
  bool SaveScreenshot(const std::string& path);
  // The last drawn frame as pixels (empty with no display).
  PixelImage ReadFrame() const;

  // The world renderers in the order they are drawn this frame (for tests).
  std::vector<Renderer*> SortedRenderers() const;
  // The colour the frame is cleared with.
  Color clearColor{0.93f, 0.89f, 0.80f, 1};

  void Render() override;

 private:
  Scene& scene_;
  struct Overlay {
    OverlayId id;
    int order;
    std::function<void()> draw;
  };
  std::vector<Overlay> overlays_;
  std::vector<Rect> clipStack_;  // output pixels
  OverlayId nextOverlayId_ = 1;
  DrawMode drawMode_ = DrawMode::EveryFrame;
  bool frameRequested_ = false;
  bool inFrame_ = false;
  int64_t framesDrawn_ = 0;
  bool keepNextFrame_ = false;
  PixelImage lastFrame_;
  void ApplyClip();
};

}  // namespace jb
