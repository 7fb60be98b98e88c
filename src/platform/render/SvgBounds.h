#pragma once
// SvgBounds: a quick look over an SVG's text before the image library rasterises it, bounding the work the
// rasteriser can be made to do: the file's size, its elements, its gradient stops and the dash segments its
// dashed strokes split into. The library has no limits of its own: a tiny dash pattern on a long path takes
// it minutes, and thousands of elements tens of seconds. It also refuses what the library is known to misread:
// a gradient of a single stop, whose colours it reads from past the end of the list, and a transform word
// without its numbers, which it fills from memory it never set. Elements and stops are
// counted as the library's own reader counts them. Our art stays far inside every bound.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace jb {

class SvgBounds {
 public:
  static constexpr size_t kMaxBytes = 256 * 1024;
  static constexpr int kMaxElements = 1000;
  static constexpr int kMaxGradientStops = 256;
  // The largest number the text may hold: coordinates the rasteriser turns into fixed-point integers stay
  // far inside them. Our art's largest is 1920.
  static constexpr double kMaxNumber = 100000;
  // Dash segments all dashed strokes together may be split into, from an upper bound of the paths' length.
  static constexpr double kMaxDashSegments = 200000;

  // Why the text is refused ("holds 1200 elements, above the 1000 ..."), or none when it is within bounds.
  // Texture::Load's rasteriser calls this on every SVG before handing it to the library.
  static std::optional<std::string> Check(std::string_view text);
};

}  // namespace jb
