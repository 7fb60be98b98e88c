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
// A headless run draws only the frames it asks for (SetDrawMode(OnRequest) + RequestFrame). A window run draws
// only frames that differ from the one on screen (SetDrawMode(WhenChanged)): the frame's draw calls are first
// only fingerprinted, and drawn and presented when the fingerprint, the output size or the display's damage
// count changed. Such a frame leaves out the draws its last full-screen opaque fill covers (the play world
// under the menu): their art is not rasterised then, only put in the raster cache on later quiet frames.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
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

enum class DrawMode { EveryFrame, OnRequest, WhenChanged };

struct RecordedDraws;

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
  // True while a WhenChanged frame is only being fingerprinted: draws that bypass the calls above (layer
  // textures) then add what they would show to it with NoteContent and draw nothing.
  bool probing() const { return probing_; }
  void NoteContent(const void* owner, uint64_t version, Rect source, Rect dest);
  // The list the drawn frame's SDL calls go to (SetRecorder), or null.
  RecordedDraws* recorder() const { return recorder_; }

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
  // WhenChanged frames not drawn because nothing on screen changed.
  int64_t framesUnchanged() const { return framesUnchanged_; }
  // While set, every drawn frame's SDL calls are also written to `out` (cleared at each frame's start), so the
  // benchmark can replay the same list through raw SDL. Null stops it.
  void SetRecorder(RecordedDraws* out) { recorder_ = out; }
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
  bool probing_ = false;
  uint64_t fingerprint_ = 0, shownFingerprint_ = 0;
  uint64_t shownDamage_ = 0;
  bool shownAny_ = false;
  int64_t framesUnchanged_ = 0;
  // The textures of the frame on screen, held so that none of their addresses can be reused by a new texture
  // while the fingerprint still names it.
  std::vector<std::shared_ptr<Texture::Source>> shownTextures_, probedTextures_;
  void BeginFingerprint();
  RecordedDraws* recorder_ = nullptr;
  void Hash(const void* bytes, size_t size);
  template <class T>
  void HashValue(const T& value) { Hash(&value, sizeof value); }
  void DrawContent();
  // Counts a draw call; true when the probe found it under the frame's last backdrop (never while probing).
  bool HiddenDraw();
  // A hidden draw's art, kept to be rasterised into the raster cache on a quiet frame.
  void NoteHidden(const TextureDraw& draw);
  void WarmHiddenArt();
  // The device pixels the whole texture covers when drawn so at this output scale; false for no picture.
  static bool WantedPixels(const TextureDraw& draw, float scale, Vector2& want);
  int drawCalls_ = 0;    // draw calls so far in the probe or the drawing of a frame
  int hiddenDraws_ = 0;  // the first this many of the drawn frame's calls are covered by its backdrop
  struct HiddenArt {
    TextureDraw draw;
    float scale = 1;
  };
  std::vector<HiddenArt> hiddenArt_;
  std::set<std::tuple<const void*, float, float>> hiddenSeen_;
  PixelImage lastFrame_;
  void ApplyClip();
};

}  // namespace jb
