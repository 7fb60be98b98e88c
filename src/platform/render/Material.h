#pragma once
// Material: named textures and numbers read by a renderer (a sprite shape's fill layers, scroll speeds).
// Shared between renderers through std::shared_ptr, so changing one changes all that use it.

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace jb {

class Material {
 public:
  void SetTexture(std::string_view name, Texture texture);
  // An invalid texture when the name was never set.
  Texture GetTexture(std::string_view name) const;
  bool HasTexture(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // `fallback` when the name was never set.
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name, Color fallback = Color::white()) const;

 private:
  std::map<std::string, Texture, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace jb
