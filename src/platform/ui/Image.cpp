#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace jb {

namespace {
// A point of the rectangle given as fractions of it (0..1 from the bottom left), with its uv.
Vertex At(Rect r, float fx, float fy) {
  return {.position = {r.x + fx * r.width, r.y + fy * r.height}, .color = Color::white(), .uv = {fx, 1 - fy}};
}

void AddQuad(std::vector<Vertex>& out, Rect r, float fx0, float fy0, float fx1, float fy1) {
  const Vertex a = At(r, fx0, fy0), b = At(r, fx1, fy0), c = At(r, fx1, fy1), d = At(r, fx0, fy1);
  out.insert(out.end(), {a, b, c, a, c, d});
}

// The boundary of the square [-1, 1]^2 by arc length s, counter-clockwise from the middle of the bottom edge;
// corners at s = 1, 3, 5, 7, the whole way round 8.
Vector2 SquareBoundary(float s) {
  s = std::fmod(s, 8.0f);
  if (s < 0) s += 8;
  if (s < 1) return {s, -1};
  if (s < 3) return {1, -1 + (s - 1)};
  if (s < 5) return {1 - (s - 3), 1};
  if (s < 7) return {-1, 1 - (s - 5)};
  return {-1 + (s - 7), -1};
}

void AddRadial(std::vector<Vertex>& out, Rect r, int origin, bool clockwise, float amount) {
  // Every piece of the boundary lies on one edge at distance 1 from the centre, so a fan triangle's area is
  // half its boundary length: walking 8 x amount of the boundary sweeps exactly amount of the square.
  static constexpr float kStart[4] = {0, 2, 4, 6};  // bottom, right, top, left
  const float direction = clockwise ? -1.0f : 1.0f;
  float s = kStart[origin];
  float remaining = 8 * amount;
  auto toRect = [&](Vector2 p) { return At(r, (p.x + 1) / 2, (p.y + 1) / 2); };
  const Vertex centre = toRect({0, 0});
  Vertex previous = toRect(SquareBoundary(s));
  while (remaining > 1e-6f) {
    const float corner = clockwise ? 2 * std::ceil((s - 1) / 2) - 1 : 2 * std::floor((s - 1) / 2) + 3;
    const float toCorner = std::fabs(corner - s);
    if (toCorner <= remaining) {
      s = corner;  // exactly, so the next corner is found cleanly
      remaining -= toCorner;
    } else {
      s += direction * remaining;
      remaining = 0;
    }
    const Vertex next = toRect(SquareBoundary(s));
    out.insert(out.end(), {centre, previous, next});
    previous = next;
  }
}
// A border length made safe: finite and at least 0.
float BorderLength(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

// The two border lengths of one axis: in art pixels cut to the region's size `span`, then on screen by
// `scale`, shrunk together when the rectangle's side `room` cannot hold both.
void AxisBorders(float& first, float& second, float span, float room, float scale, float& firstOut,
                 float& secondOut) {
  first = BorderLength(first);
  second = BorderLength(second);
  if (first + second > span) {
    const float k = span > 0 ? span / (first + second) : 0.0f;
    first *= k;
    second *= k;
  }
  firstOut = first * scale;
  secondOut = second * scale;
  const float total = firstOut + secondOut;
  if (total > room) {
    const float k = room > 0 && total > 0 ? room / total : 0.0f;
    firstOut *= k;
    secondOut *= k;
  }
}
}  // namespace

std::vector<Image::Slice> Image::Slices(Rect rect, Rect source, Border border, float scale) {
  scale = std::isfinite(scale) && scale > 0 ? scale : 0.0f;
  float left = 0, right = 0, bottom = 0, top = 0;
  AxisBorders(border.left, border.right, source.width, rect.width, scale, left, right);
  AxisBorders(border.top, border.bottom, source.height, rect.height, scale, top, bottom);
  // Column and row edges on screen (x left to right, y bottom to top) and in the texture (y top to bottom).
  const float x[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  const float y[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  const float sx[4] = {source.x, source.x + border.left, source.x + source.width - border.right,
                       source.x + source.width};
  const float sy[4] = {source.y + source.height, source.y + source.height - border.bottom, source.y + border.top,
                       source.y};
  // Corners, edges, centre: the renderer picks the raster's size from the first piece, which must be unstretched.
  // A middle with no art left between borders that fill the region shows the seam between them, stretched.
  static constexpr int kOrder[9][2] = {{0, 2}, {2, 2}, {0, 0}, {2, 0}, {1, 2}, {1, 0}, {0, 1}, {2, 1}, {1, 1}};
  std::vector<Slice> out;
  out.reserve(9);
  for (const auto& [col, row] : kOrder) {
    const Rect r{x[col], y[row], x[col + 1] - x[col], y[row + 1] - y[row]};
    const Rect s{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
    if (r.width > 0 && r.height > 0) out.push_back({r, s});
  }
  return out;
}

std::vector<Vertex> Image::FillTriangles(Rect rect, FillMethod method, int origin, bool clockwise, float amount) {
  std::vector<Vertex> out;
  amount = std::isfinite(amount) ? Clamp01(amount) : 0.0f;
  if (amount <= 0) return out;
  switch (method) {
    case FillMethod::Horizontal:
      if (origin == 1) AddQuad(out, rect, 1 - amount, 0, 1, 1);
      else AddQuad(out, rect, 0, 0, amount, 1);
      break;
    case FillMethod::Vertical:
      if (origin == 1) AddQuad(out, rect, 0, 1 - amount, 1, 1);
      else AddQuad(out, rect, 0, 0, 1, amount);
      break;
    case FillMethod::Radial360:
      AddRadial(out, rect, origin >= 0 && origin < 4 ? origin : 0, clockwise, amount);
      break;
  }
  return out;
}

Rect Image::drawingRect() const {
  Rect r = rectTransform().rect();
  if (!preserveAspect || !sprite.valid()) return r;
  const Rect source = sprite.sourceRect();
  if (source.width <= 0 || source.height <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = source.width / source.height;
  const Vector2 pivot = rectTransform().pivot;
  if (r.width / r.height > spriteRatio) {
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

std::vector<Vertex> Image::FilledTriangles() const {
  const Rect r = drawingRect();
  if (type != Type::Filled) {
    std::vector<Vertex> out;
    AddQuad(out, r, 0, 0, 1, 1);
    return out;
  }
  return FillTriangles(r, fillMethod, fillOrigin, fillClockwise, fillAmount);
}

void Image::Draw(RenderSystem& renderer) {
  const RectTransform& rt = rectTransform();
  const Color tint = drawnColor();
  const Rect r = drawingRect();

  // Radial fills, and images without a sprite, go as triangles; straight parts of a sprite as a texture copy,
  // which is cheaper and lets the renderer rasterise an SVG at the size it is drawn.
  const bool radial = type == Type::Filled && fillMethod == FillMethod::Radial360;
  const Matrix4x4 m = rt.localToCanvasMatrix();
  if (type == Type::Sliced && sprite.valid() &&
      (border.left > 0 || border.bottom > 0 || border.right > 0 || border.top > 0)) {
    DrawSliced(renderer, m, tint);
    return;
  }
  if (!radial && !sprite.valid() && m.at(0, 1) == 0 && m.at(1, 0) == 0 && m.at(0, 0) > 0 && m.at(1, 1) > 0) {
    // An unturned plain colour (a backdrop, a panel): a rectangle fill is the cheapest draw there is.
    const auto triangles = FilledTriangles();
    if (triangles.size() != 6) return;
    const Vector2 lo = m.MultiplyPoint(triangles[0].position).xy(), hi = m.MultiplyPoint(triangles[2].position).xy();
    renderer.FillRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, tint);
    return;
  }
  if (radial || !sprite.valid()) {
    std::vector<Vertex> triangles = FilledTriangles();
    if (triangles.empty()) return;
    const Rect source = sprite.sourceRect();
    const Vector2 size = sprite.valid() ? sprite.texture.size() : Vector2{1, 1};
    for (Vertex& v : triangles) {
      v.position = m.MultiplyPoint(v.position).xy();
      v.color = tint;
      if (sprite.valid() && size.x > 0 && size.y > 0)
        v.uv = {(source.x + v.uv.x * source.width) / size.x, (source.y + v.uv.y * source.height) / size.y};
    }
    renderer.DrawGeometry(sprite.valid() ? sprite.texture : Texture{}, triangles);
    return;
  }

  // The drawn part as fractions of the drawing rectangle.
  float fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;
  if (type == Type::Filled) {
    const float amount = std::isfinite(fillAmount) ? Clamp01(fillAmount) : 0.0f;
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == 1) fx0 = 1 - amount;
      else fx1 = amount;
    } else {
      if (fillOrigin == 1) fy0 = 1 - amount;
      else fy1 = amount;
    }
  }
  const Vector2 bl = m.MultiplyPoint({r.x + fx0 * r.width, r.y + fy0 * r.height, 0}).xy();
  const Vector2 br = m.MultiplyPoint({r.x + fx1 * r.width, r.y + fy0 * r.height, 0}).xy();
  const Vector2 tl = m.MultiplyPoint({r.x + fx0 * r.width, r.y + fy1 * r.height, 0}).xy();
  const Vector2 across = br - bl, up = tl - bl;
  // A mirrored placement (a negative scale on one axis) is drawn from its top corner, upside down.
  const bool mirrored = Vector2::Cross(across, up) < 0;
  const Vector2 origin = mirrored ? tl : bl;
  const Rect source = sprite.sourceRect();
  TextureDraw draw{.texture = sprite.texture,
                   .source = {source.x + fx0 * source.width, source.y + (1 - fy1) * source.height,
                              (fx1 - fx0) * source.width, (fy1 - fy0) * source.height},
                   .dest = {origin.x, origin.y, across.magnitude(), up.magnitude()},
                   .rotation = std::atan2(across.y, across.x) * kRad2Deg,
                   .pivot = {0, 0},
                   .tint = tint,
                   .flipY = mirrored};
  renderer.DrawTexture(draw);
}

void Image::DrawSliced(RenderSystem& renderer, const Matrix4x4& m, Color tint) const {
  // All nine pieces as one mesh: one draw, and one raster of the art at the border's scale.
  const Vector2 size = sprite.texture.size();
  if (size.x <= 0 || size.y <= 0) return;
  const std::vector<Slice> slices = Slices(rectTransform().rect(), sprite.sourceRect(), border, borderScale);
  // Large pieces go as a grid of smaller quads: SDL's software renderer loses track of the texture across a
  // triangle a few hundred pixels on a side and shows other parts of the art in it.
  constexpr float kLargestCell = 200;
  std::vector<Vertex> triangles;
  triangles.reserve(slices.size() * 6);
  for (const Slice& slice : slices) {
    const Rect& r = slice.rect;
    const Rect& s = slice.source;
    auto corner = [&](float fx, float fy) {
      return Vertex{.position = m.MultiplyPoint({r.x + fx * r.width, r.y + fy * r.height, 0}).xy(),
                    .color = tint,
                    .uv = {(s.x + fx * s.width) / size.x, (s.y + (1 - fy) * s.height) / size.y}};
    };
    const int columns = std::max(1, static_cast<int>(std::ceil(r.width / kLargestCell)));
    const int rows = std::max(1, static_cast<int>(std::ceil(r.height / kLargestCell)));
    for (int i = 0; i < columns; ++i)
      for (int j = 0; j < rows; ++j) {
        const float x0 = static_cast<float>(i) / static_cast<float>(columns);
        const float x1 = static_cast<float>(i + 1) / static_cast<float>(columns);
        const float y0 = static_cast<float>(j) / static_cast<float>(rows);
        const float y1 = static_cast<float>(j + 1) / static_cast<float>(rows);
        const Vertex a = corner(x0, y0), b = corner(x1, y0), c = corner(x1, y1), d = corner(x0, y1);
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
      }
  }
  if (!triangles.empty()) renderer.DrawGeometry(sprite.texture, triangles);
}

}  // namespace jb
