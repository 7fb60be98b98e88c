#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RawDrawBaseline.h"
#include "platform/render/RenderAnimationBindings.h"
#include "platform/render/DisplayDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureDevice.h"

namespace jb {
namespace {

// Rounds to the nearest byte instead of truncating, so 0.5 becomes 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Output-pixel rectangle of a logical one (x, y = bottom-left corner).
SDL_FRect ToOutput(const Letterbox& box, Rect r) {
  // Output y runs down while logical y runs up, so the corner SDL wants is the one at y + height.
  const Vector2 topLeft = box.LogicalToOutput({r.x, r.y + r.height});
  return {topLeft.x, topLeft.y, r.width * box.scale, r.height * box.scale};
}

SDL_FRect SnapToPixels(SDL_FRect r) {
  const float x0 = std::round(r.x), y0 = std::round(r.y);
  const float x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that don't overlap give a size of 0, never a negative one: 0..10 and 20..30 give x =
// 20, width 0.
Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

RenderSystem::RenderSystem(Scene& scene) : scene_(scene) { RenderAnimationBindings::RegisterAll(); }
RenderSystem::~RenderSystem() = default;

bool RenderSystem::hasRenderer() const { return detail::DisplayRenderer() != nullptr; }

float RenderSystem::outputScale() const {
  // The fallback to 1 keeps a zero scale from reaching callers that rasterise at this density.
  const float s = Display::letterbox().scale;
  return s > 0 ? s : 1.0f;
}

void RenderSystem::Hash(const void* bytes, size_t size) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  // Each byte is mixed in before the multiplication, so the result depends on the order of the
  // bytes and not just on their values.
  for (size_t i = 0; i < size; ++i) fingerprint_ = (fingerprint_ ^ b[i]) * 1099511628211ull;
}

// The version stands in for the pixels, which are not hashed: an owner that changes its content
// under the same address must change its version too, or the frame counts as unchanged.
void RenderSystem::NoteContent(const void* owner, uint64_t version, Rect source, Rect dest) {
  if (!probing_) return;
  HashValue('L');
  HashValue(owner);
  HashValue(version);
  HashValue(source);
  HashValue(dest);
}

// The fingerprint of an empty frame on this output.
void RenderSystem::BeginFingerprint() {
  fingerprint_ = 14695981039346656037ull;
  HashValue(clearColor);
  HashValue(Display::outputWidth());
  HashValue(Display::outputHeight());
}

void RenderSystem::DrawTexture(const TextureDraw& d) {
  SDL_Renderer* r = detail::DisplayRenderer();
  // Invisible draws leave before the hash, so a change to a fully transparent texture doesn't
  // cause a new frame.
  if (!r || !d.texture.valid() || d.tint.a <= 0) return;
  if (probing_) {
    // Field by field: the struct's padding is not part of what is shown.
    HashValue('T');
    HashValue(d.texture.source().get());
    HashValue(d.source);
    HashValue(d.dest);
    HashValue(d.rotation);
    HashValue(d.pivot);
    HashValue(d.tint);
    HashValue(d.flipX);
    HashValue(d.flipY);
    // The hash holds just the address of the source; this reference keeps that address from being
    // reused while hashes are compared.
    probedTextures_.push_back(d.texture.source());
    return;
  }
  const Letterbox box = Display::letterbox();
  Rect dest = d.dest;
  bool flipX = d.flipX, flipY = d.flipY;
  Vector2 pivot = d.pivot;
  // A width of -100 at x = 300 becomes a width of 100 at x = 200, the same span with the flip
  // toggled; a draw that was already flipped ends up unflipped.
  if (dest.width < 0) {  // a negative size mirrors about the pivot
    dest.width = -dest.width;
    dest.x -= dest.width;
    flipX = !flipX;
  }
  if (dest.height < 0) {
    dest.height = -dest.height;
    dest.y -= dest.height;
    flipY = !flipY;
  }
  if (dest.width <= 0 || dest.height <= 0) return;
  const Vector2 natural = d.texture.size();
  Rect src = d.source;
  if (src.width <= 0 || src.height <= 0) src = {0, 0, natural.x, natural.y};
  // Both sizes are divisors below, so this has to come before the raster scale is worked out.
  if (natural.x <= 0 || natural.y <= 0) return;
  // Size the whole texture would need for its source part to fill the destination one to one. A
  // 200 pixel part of a 400 pixel wide texture, drawn 100 logical pixels wide at scale 0.5, covers
  // 50 output pixels, so the whole raster should be 100 wide.
  const float wantW = dest.width * box.scale * natural.x / src.width;
  const float wantH = dest.height * box.scale * natural.y / src.height;
  int rw = 0, rh = 0;
  SDL_Texture* t = detail::AcquireTexture(d.texture, wantW, wantH, rw, rh);
  if (!t) return;
  // The raster obtained can differ from the natural size, so the source is rescaled to it: with rw
  // = 100 for 400 natural pixels kx is 0.25, and a 200 pixel part becomes 50. At least one pixel
  // is kept for tiny parts.
  const float kx = static_cast<float>(rw) / natural.x, ky = static_cast<float>(rh) / natural.y;
  const SDL_Rect srcPx{static_cast<int>(std::floor(src.x * kx)), static_cast<int>(std::floor(src.y * ky)),
                       std::max(1, static_cast<int>(std::lround(src.width * kx))),
                       std::max(1, static_cast<int>(std::lround(src.height * ky)))};
  // SDL's software renderer truncates the destination to whole pixels: a copy 47.99 wide becomes 47, misses
  // the raster's own size and is stretched through a temporary surface. Edges rounded to the nearest pixel keep
  // a copy of the raster's size on the plain blit and place every copy within half a pixel.
  const SDL_FRect out = SnapToPixels(ToOutput(box, dest));
  if (out.w <= 0 || out.h <= 0) return;  // less than half a pixel across
  // SDL measures the centre from the top left of the destination, hence 1 - pivot.y: a pivot of
  // (0.5, 0) lies at the bottom edge, y = out.h.
  const SDL_FPoint center{pivot.x * out.w, (1 - pivot.y) * out.h};
  const SDL_Color tint = ToSdl(d.tint);
  // SDL keeps these modulations on the texture, so they are set for each copy; otherwise the tint
  // of an earlier draw would carry over.
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise for positive angles, the drawing API counter-clockwise, hence the minus
  // sign.
  SDL_RenderCopyExF(r, t, &srcPx, &out, -static_cast<double>(d.rotation), &center, static_cast<SDL_RendererFlip>(flip));
  if (recorder_)
    recorder_->ops.push_back({.kind = RecordedDraws::Kind::Copy,
                              .texture = t,
                              .src = {srcPx.x, srcPx.y, srcPx.w, srcPx.h},
                              .out = {out.x, out.y, out.w, out.h},
                              .angle = -static_cast<double>(d.rotation),
                              .center = {center.x, center.y},
                              .flip = flip,
                              .color = {tint.r, tint.g, tint.b, tint.a}});
}

void RenderSystem::DrawGeometry(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  SDL_Renderer* r = detail::DisplayRenderer();
  if (!r || vertices.size() < 3) return;
  if (probing_) {
    HashValue('G');
    HashValue(texture.source().get());
    Hash(vertices.data(), vertices.size_bytes());
    Hash(indices.data(), indices.size_bytes());
    if (texture.valid()) probedTextures_.push_back(texture.source());
    return;
  }
  const Letterbox box = Display::letterbox();
  std::vector<SDL_Vertex> out(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    const Vector2 p = box.LogicalToOutput(v.position);
    out[i].position = {p.x, p.y};
    out[i].color = ToSdl(v.color);
    out[i].tex_coord = {v.uv.x, v.uv.y};
  }
  SDL_Texture* t = nullptr;
  if (texture.valid()) {
    // The raster density the triangles need: output area over texture area of the first real triangle.
    float density = 0;
    const size_t count = indices.empty() ? out.size() : indices.size();
    // Triangles with almost no area on screen or in the texture are passed over, since their ratio
    // would be useless or divide by zero. Legs of 100 output pixels over 0.5 texture units give px
    // = 10000 and uv = 0.25, so density is 200 pixels for the full texture range.
    for (size_t k = 0; k + 2 < count && density <= 0; k += 3) {
      auto at = [&](size_t j) -> const SDL_Vertex& {
        // Indices are checked only further down, before drawing, so they are clamped here to keep
        // this lookup inside the array.
        return out[indices.empty() ? j : static_cast<size_t>(std::clamp(indices[j], 0, static_cast<int>(out.size()) - 1))];
      };
      const SDL_Vertex &a = at(k), &b = at(k + 1), &c = at(k + 2);
      const float px = std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                 (b.position.y - a.position.y) * (c.position.x - a.position.x));
      const float uv = std::fabs((b.tex_coord.x - a.tex_coord.x) * (c.tex_coord.y - a.tex_coord.y) -
                                 (b.tex_coord.y - a.tex_coord.y) * (c.tex_coord.x - a.tex_coord.x));
      if (px > 1e-3f && uv > 1e-9f) density = std::sqrt(px / uv);
    }
    const Vector2 natural = texture.size();
    const float aspect = natural.y > 0 ? std::sqrt(natural.x / natural.y) : 1.0f;
    int rw = 0, rh = 0;
    // Splits the density by the texture's proportions while keeping the area: 200 for a 400 x 100
    // texture has aspect 2 and asks for 400 x 100.
    t = detail::AcquireTexture(texture, density * aspect, density / aspect, rw, rh);
    if (t) {
      // The same SDL texture may have been tinted by DrawTexture; here the colour comes from the
      // vertices alone.
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
    }
  }
  auto record = [&](size_t vertexCount, std::span<const int> used) {
    if (!recorder_) return;
    RecordedDraws::Op op{.kind = RecordedDraws::Kind::Mesh, .texture = t};
    // Offsets are taken before the data is appended. The indices are copied unchanged, so they
    // count from this op's firstVertex and not from the start of the shared list.
    op.firstVertex = recorder_->vertices.size();
    op.vertexCount = vertexCount;
    op.firstIndex = recorder_->indices.size();
    op.indexCount = used.size();
    // Works only while RecordedDraws::Vertex matches SDL_Vertex field for field; change the two
    // together.
    const auto* raw = reinterpret_cast<const RecordedDraws::Vertex*>(out.data());
    recorder_->vertices.insert(recorder_->vertices.end(), raw, raw + vertexCount);
    recorder_->indices.insert(recorder_->indices.end(), used.begin(), used.end());
    recorder_->ops.push_back(op);
  };
  if (indices.empty()) {
    // Leftover vertices that don't complete a triangle are dropped: 8 become 6.
    const size_t n = out.size() - out.size() % 3;
    SDL_RenderGeometry(r, t, out.data(), static_cast<int>(n), nullptr, 0);
    record(n, {});
    return;
  }
  for (int i : indices)
    if (i < 0 || static_cast<size_t>(i) >= out.size()) return;  // a broken mesh draws nothing rather than reading past
  record(out.size(), indices.first(indices.size() - indices.size() % 3));
  SDL_RenderGeometry(r, t, out.data(), static_cast<int>(out.size()), indices.data(),
                     static_cast<int>(indices.size() - indices.size() % 3));
}

void RenderSystem::FillRect(Rect rect, Color color) {
  SDL_Renderer* r = detail::DisplayRenderer();
  if (!r || color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
  if (probing_) {
    // An opaque fill over the whole output with no clip (a screen's own backdrop) hides all that was drawn
    // before it, such as the play world under the menu: what changes there is no change on screen.
    const SDL_FRect out = ToOutput(Display::letterbox(), rect);
    if (color.a >= 1 && clipStack_.empty() && out.x <= 0 && out.y <= 0 &&
        out.x + out.w >= static_cast<float>(Display::outputWidth()) &&
        out.y + out.h >= static_cast<float>(Display::outputHeight()))
      BeginFingerprint();
    HashValue('F');
    HashValue(rect);
    HashValue(color);
    return;
  }
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  const SDL_FRect out = ToOutput(Display::letterbox(), rect);
  SDL_RenderFillRectF(r, &out);
  if (recorder_)
    recorder_->ops.push_back(
        {.kind = RecordedDraws::Kind::Fill, .out = {out.x, out.y, out.w, out.h}, .color = {c.r, c.g, c.b, c.a}});
}

void RenderSystem::PushClipRect(Rect rect) {
  // Each entry is already cut by the ones below it and stays in logical pixels, so the top alone
  // is the current clip and a pop brings back the previous one.
  clipStack_.push_back(clipStack_.empty() ? rect : Intersect(clipStack_.back(), rect));
  ApplyClip();
}

void RenderSystem::PopClipRect() {
  // A pop too many is harmless to the stack: it stays empty, and the clip is the full logical
  // screen.
  if (!clipStack_.empty()) clipStack_.pop_back();
  ApplyClip();
}

void RenderSystem::ApplyClip() {
  SDL_Renderer* r = detail::DisplayRenderer();
  if (!r) return;
  if (probing_) {  // the clip follows from the pushes and pops, which are fingerprinted
    HashValue('C');
    if (!clipStack_.empty()) HashValue(clipStack_.back());
    return;
  }
  const Letterbox box = Display::letterbox();
  // Never draw into the letterbox bars.
  Rect logical{0, 0, Letterbox::kLogicalWidth, Letterbox::kLogicalHeight};
  if (!clipStack_.empty()) logical = Intersect(logical, clipStack_.back());
  const SDL_FRect f = ToOutput(box, logical);
  // Rounds outwards so that partly covered pixels are kept: 10.3 to 20.2 clips from 10 to 21.
  const int x0 = static_cast<int>(std::floor(f.x)), y0 = static_cast<int>(std::floor(f.y));
  const int x1 = static_cast<int>(std::ceil(f.x + f.w)), y1 = static_cast<int>(std::ceil(f.y + f.h));
  const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (clip.w == 0 || clip.h == 0) {
    // SDL takes an empty clip rectangle as "no clipping": clip to one pixel outside the screen instead.
    const SDL_Rect nothing{-2, -2, 1, 1};
    SDL_RenderSetClipRect(r, &nothing);
    if (recorder_) recorder_->ops.push_back({.kind = RecordedDraws::Kind::Clip, .src = {-2, -2, 1, 1}});
    return;
  }
  SDL_RenderSetClipRect(r, &clip);
  if (recorder_) recorder_->ops.push_back({.kind = RecordedDraws::Kind::Clip, .src = {clip.x, clip.y, clip.w, clip.h}});
}

RenderSystem::OverlayId RenderSystem::AddOverlay(int order, std::function<void()> draw) {
  const OverlayId id = nextOverlayId_++;
  overlays_.push_back({id, order, std::move(draw)});
  // The sort must be stable, or overlays of equal order could swap places whenever another is
  // added.
  std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
  for (auto& o : overlays_)
    if (o.id == id) o.draw = nullptr;  // erased after drawing, in case an overlay removes itself while drawn
  // DrawContent walks the list by index, and erasing would shift entries under it. Inside a frame,
  // the probing pass included, the cleared entry waits for the sweep at the end of DrawContent.
  if (!inFrame_)
    std::erase_if(overlays_, [](const Overlay& o) { return !o.draw; });
}

std::vector<Renderer*> RenderSystem::SortedRenderers() const {
  std::vector<Renderer*> list;
  for (Renderer* r : scene_.FindObjectsOfType<Renderer>())
    if (r->enabled() && !r->gameObject().isTemplate()) list.push_back(r);
  std::sort(list.begin(), list.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Creation indices differ between renderers, so no two compare equal and the order is the same
    // every frame, even with an unstable sort.
    return a->creationIndex() < b->creationIndex();
  });
  return list;
}

void RenderSystem::Render() {
  if (drawMode_ == DrawMode::OnRequest && !frameRequested_) return;
  if (drawMode_ == DrawMode::WhenChanged && hasRenderer() && !inFrame_) {
    // The frame's draw calls, fingerprinted without drawing: the same as the frame on screen, on the same
    // output, draws nothing and presents nothing.
    BeginFingerprint();
    probedTextures_.clear();
    probing_ = true;
    inFrame_ = true;
    clipStack_.clear();
    DrawContent();
    inFrame_ = false;
    probing_ = false;
    const bool same = shownAny_ && fingerprint_ == shownFingerprint_ && Display::damage() == shownDamage_;
    if (same && !frameRequested_) {
      ++framesUnchanged_;
      return;
    }
    frameRequested_ = false;
    const uint64_t probed = fingerprint_;
    if (DrawFrame()) {
      shownAny_ = true;
      shownFingerprint_ = probed;
      shownDamage_ = Display::damage();
      shownTextures_.swap(probedTextures_);
    }
    probedTextures_.clear();
    return;
  }
  frameRequested_ = false;
  DrawFrame();
}

void RenderSystem::DrawContent() {
  // Without a main camera the world is skipped, but the overlays still run.
  if (const Camera* camera = Camera::main())
    for (Renderer* renderer : SortedRenderers()) renderer->Draw(*this, *camera);
  for (size_t i = 0; i < overlays_.size(); ++i) {
    if (overlays_[i].draw) {
      overlays_[i].draw();
      // Drops clips an overlay pushed and didn't pop, so they can't cut the next one.
      clipStack_.clear();
      ApplyClip();
    }
  }
  std::erase_if(overlays_, [](const Overlay& o) { return !o.draw; });
}

bool RenderSystem::DrawFrame() {
  SDL_Renderer* r = detail::DisplayRenderer();
  if (!r || inFrame_) return false;
  inFrame_ = true;
  detail::NoteFrameDrawn();
  // Drawn from outside Render (a screenshot, a benchmark): the next changed-only frame draws again.
  shownAny_ = false;
  if (recorder_) recorder_->Clear();
  clipStack_.clear();
  SDL_RenderSetClipRect(r, nullptr);
  const Letterbox box = Display::letterbox();
  const Rect shown = box.viewport();
  const bool bars = shown.x > 0.5f || shown.y > 0.5f;
  // Without bars one clear does; with them, black bars and the clear colour inside.
  const SDL_Color clear = ToSdl(clearColor);
  if (bars)
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  else
    SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(r);
  if (recorder_)
    recorder_->ops.push_back({.kind = RecordedDraws::Kind::Clear,
                              .color = {static_cast<uint8_t>(bars ? 0 : clear.r), static_cast<uint8_t>(bars ? 0 : clear.g),
                                        static_cast<uint8_t>(bars ? 0 : clear.b), 255}});
  ApplyClip();
  if (bars) FillRect({0, 0, Letterbox::kLogicalWidth, Letterbox::kLogicalHeight}, clearColor);
  DrawContent();
  if (!Display::isOffscreen()) {
    if (keepNextFrame_) lastFrame_ = ReadFrame();
    SDL_RenderPresent(r);
  }
  inFrame_ = false;
  ++framesDrawn_;
  return true;
}

// An empty image stands for every failure: no display, no size or a failed read. It also leaves
// the renderer without a clip, which is harmless at the end of a frame because DrawFrame sets it
// anew.
PixelImage RenderSystem::ReadFrame() const {
  SDL_Renderer* r = detail::DisplayRenderer();
  PixelImage image;
  if (!r) return image;
  image.width = Display::outputWidth();
  image.height = Display::outputHeight();
  if (image.width <= 0 || image.height <= 0) return {};
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  SDL_RenderSetClipRect(r, nullptr);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA8888, image.pixels.data(), image.width * 4) != 0) {
    Log::Error("could not read the frame back: ", SDL_GetError());
    return {};
  }
  return image;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  if (!hasRenderer()) {
    Log::Error("cannot write the screenshot ", path, ": nothing is drawn (no display)");
    return false;
  }
  if (framesDrawn_ == 0) {
    Log::Error("cannot write the screenshot ", path, ": no frame has been drawn");
    return false;
  }
  // A window's frame is gone once presented: draw it again and read it before presenting.
  PixelImage frame;
  if (Display::isOffscreen()) {
    frame = ReadFrame();
  } else {
    // The flag is up for this one call, so ordinary frames don't pay for a read back. The extra
    // frame is presented and counted in framesDrawn_ like any other.
    keepNextFrame_ = true;
    DrawFrame();
    keepNextFrame_ = false;
    frame = std::move(lastFrame_);
  }
  return frame.SavePng(path);
}

}  // namespace jb
