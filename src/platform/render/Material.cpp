/*
 * Stores textures, floats and colours in three separate maps, so one name can hold one of each at
 * the same time. Setters overwrite the earlier value, and getters search without inserting, so
 * reading an unset name leaves the material unchanged.
 */
#include "platform/render/Material.h"

namespace jb {

void Material::SetTexture(std::string_view name, Texture texture) { textures_[std::string(name)] = std::move(texture); }
Texture Material::GetTexture(std::string_view name) const {
  // The map's std::less<> lets find compare the string_view directly, without building a
  // std::string.
  auto it = textures_.find(name);
  return it == textures_.end() ? Texture{} : it->second;
}
bool Material::HasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }
void Material::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}
bool Material::HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
void Material::SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
Color Material::GetColor(std::string_view name, Color fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

}  // namespace jb
