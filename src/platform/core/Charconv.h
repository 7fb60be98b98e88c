#pragma once
// Floats to and from text, shortest form that reads back the same, with no locale. std::to_chars and
// std::from_chars do it where the standard library has them for floating point; the web build's (libc++ 13)
// has them only for integers, so there the same is done with printf and strtod.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace jb {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr bool kFloatCharconv = true;
#else
inline constexpr bool kFloatCharconv = false;
#endif

namespace charconv {

// The fewest significant digits that read back as v, by printf, in the shorter of the plain and the exponent
// notation (the plain one when both are as long), as to_chars writes them.
template <class F> std::to_chars_result ShortestByPrintf(char* first, char* last, F v) {
  static_assert(std::is_floating_point_v<F>);
  const int digits = std::is_same_v<F, float> ? 9 : 17;
  char exponent[64], plain[400];
  int precision = 1;
  for (; precision < digits; ++precision) {
    std::snprintf(exponent, sizeof exponent, "%.*e", precision - 1, static_cast<double>(v));
    if (static_cast<F>(std::strtod(exponent, nullptr)) == v) break;
  }
  int length = std::snprintf(exponent, sizeof exponent, "%.*e", precision - 1, static_cast<double>(v));
  const char* text = exponent;
  if (const char* e = std::strchr(exponent, 'e')) {
    const int power = std::atoi(e + 1);
    const int decimals = precision - 1 - power > 0 ? precision - 1 - power : 0;
    const int plainLength = std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(v));
    if (plainLength > 0 && plainLength <= length) text = plain, length = plainLength;
  }
  if (length <= 0 || length > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = text[i];
  return {first + length, std::errc{}};
}

// A number filling the whole of text, by strtod, refusing what from_chars refuses: leading blanks, a plus
// sign and hexadecimal.
template <class F> bool ParseByStrtod(const std::string& text, F& out) {
  if (text.empty()) return false;
  const char c = text.front();
  if (c == '+' || c == ' ' || c == '\t' || c == '\n' || text.find_first_of("xX") != std::string::npos) return false;
  char* stop = nullptr;
  const double value = std::strtod(text.c_str(), &stop);
  if (stop != text.c_str() + text.size()) return false;
  out = static_cast<F>(value);
  return true;
}

}  // namespace charconv

// Writes v into [first, last); on success the result's ptr ends the text.
template <class F> std::to_chars_result FloatToChars(char* first, char* last, F v) {
  if constexpr (kFloatCharconv)
    return std::to_chars(first, last, v);
  else
    return charconv::ShortestByPrintf(first, last, v);
}

// Reads a number that fills the whole of text; false when text is empty, not a number or has more after it.
template <class T> bool ParseWhole(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T> && !kFloatCharconv) {
    return charconv::ParseByStrtod(text, out);
  } else {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}

}  // namespace jb
