#pragma once
// Texture: a handle to an image file (SVG or PNG) that the renderer rasterises on demand.
//
// SVGs are rasterised at the pixel size they are drawn at, rounded up to a size bucket and cached per
// (path, bucket), so a sprite that changes size re-rasterises once per bucket, never per frame; a bucket left
// unused for a second of drawn frames goes when its picture makes a new one. PNGs load once.
// A missing or unreadable file gives one warning per path and a magenta checker in its place; so does art
// declaring more than kMaxArtSide pixels on a side. An SVG's natural size is read from its <svg> tag, never
// by rasterising it.
// Handles are cheap to copy; the pixels are shared process-wide and live until Texture::ClearCache.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/PixelImage.h"

namespace jb {

class Texture {
 public:
  Texture() = default;  // no image: drawing it draws nothing

  // The largest side art may declare.
  static constexpr int kMaxArtSide = 4096;

  // A path relative to the asset root, refused (the checker) when it leaves the asset folder; an absolute path
  // only from code that made the file itself. The file is read when first needed.
  static Texture Load(std::string_view path);
  // A texture of pixels made in code (text, generated art); never re-rasterised.
  static Texture FromPixels(PixelImage pixels, std::string debugName = "pixels");

  bool valid() const { return source_ != nullptr; }
  // False for a file that could not be read (it draws as the magenta checker).
  bool loaded() const;
  const std::string& path() const;
  // The natural size: an SVG's own width and height, a PNG's pixels.
  Vector2 size() const;

  // The pixels rasterised at this size (0 = natural); an SVG is rasterised exactly at it, not bucketed.
  PixelImage ReadPixels(int width = 0, int height = 0) const;

  // The size an SVG's text declares in its <svg> tag (width and height in absolute units, else the viewBox),
  // in pixels at 96 per inch and rounded up; none when it declares neither.
  static std::optional<Vector2> SvgSize(std::string_view text);

  // The bucketed size an SVG drawn at (width, height) device pixels is rasterised at.
  static void SizeBucket(int& width, int& height);
  // How many rasterisations the cache holds (for tests and figures).
  static int cachedRasterCount();
  // Drops every cached raster (textures made for the current renderer included).
  static void ClearCache();

  bool operator==(const Texture& o) const { return source_ == o.source_; }

  struct Source;  // shared state, defined by the renderer
  const std::shared_ptr<Source>& source() const { return source_; }

 private:
  std::shared_ptr<Source> source_;
};

}  // namespace jb
