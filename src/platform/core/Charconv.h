#pragma once
// Floats to and from text, shortest form that reads back the same, with no locale. std::to_chars and
// std::from_chars do it where the standard library has them for floating point; the web build's (libc++ 13)
// has them only for integers, so there the same is done with printf and strtod.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace jb {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr bool kFloatCharconv = true;
#else
inline constexpr bool kFloatCharconv = false;
#endif

// Writes v into [first, last); on success the result's ptr ends the text.
template <class F> std::to_chars_result FloatToChars(char* first, char* last, F v) {
  static_assert(std::is_floating_point_v<F>);
  if constexpr (kFloatCharconv) {
    return std::to_chars(first, last, v);
  } else {
    const int digits = std::is_same_v<F, float> ? 9 : 17;
    char buffer[64];
    int length = 0;
    for (int precision = 1; precision <= digits; ++precision) {
      length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
      if (static_cast<F>(std::strtod(buffer, nullptr)) == v) break;
    }
    if (length <= 0 || length > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = buffer[i];
    return {first + length, std::errc{}};
  }
}

// Reads a number that fills the whole of text; false when text is empty, not a number or has more after it.
template <class T> bool ParseWhole(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  if constexpr (std::is_floating_point_v<T> && !kFloatCharconv) {
    // strtod would also take leading blanks, a plus sign and hex, which from_chars refuses.
    const char c = text.front();
    if (c == '+' || c == ' ' || c == '\t' || text.find_first_of("xX") != std::string::npos) return false;
    char* stop = nullptr;
    const double value = std::strtod(text.c_str(), &stop);
    if (stop != end) return false;
    out = static_cast<T>(value);
    return true;
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}

}  // namespace jb
