/*
 * Stores and looks up property values by integer id, with one map per value type. The name
 * overloads turn the name into an id and forward to the id overloads, so both forms reach the same
 * entry. Getters build on the Find methods and replace a missing entry with a default. As the maps
 * are separate, one id can hold a float and a colour at once.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

namespace engine {

namespace {
// Answers a pointer into the map itself, not a copy. Adding other ids leaves it valid, as std::map
// nodes don't move, and setting the same id again changes the value it points to.
template <class Map>
const typename Map::mapped_type* Find(const Map& map, int id) {
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}
}  // namespace

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
  SetFloat(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
  SetColor(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 value) {
  SetVector(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
  SetTexture(Shader::PropertyToID(name), std::move(value));
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  return GetFloat(Shader::PropertyToID(name));
}
float MaterialPropertyBlock::GetFloat(int id) const {
  const float* v = FindFloat(id);
  return v ? *v : 0.0f;
}
Color MaterialPropertyBlock::GetColor(std::string_view name) const {
  return GetColor(Shader::PropertyToID(name));
}
Color MaterialPropertyBlock::GetColor(int id) const {
  const Color* v = FindColor(id);
  return v ? *v : Color{};
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
  return GetVector(Shader::PropertyToID(name));
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
  const Vector4* v = FindVector(id);
  return v ? *v : Vector4{};
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
  return GetTexture(Shader::PropertyToID(name));
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(int id) const {
  // A stored null texture and a missing entry both come back as null here; only FindTexture tells
  // them apart.
  const auto* v = FindTexture(id);
  return v ? *v : nullptr;
}

const float* MaterialPropertyBlock::FindFloat(int id) const { return Find(m_floats, id); }
const Color* MaterialPropertyBlock::FindColor(int id) const { return Find(m_colors, id); }
const Vector4* MaterialPropertyBlock::FindVector(int id) const { return Find(m_vectors, id); }
const std::shared_ptr<Texture>* MaterialPropertyBlock::FindTexture(int id) const {
  return Find(m_textures, id);
}

// Pointers obtained earlier from the Find methods dangle after this.
void MaterialPropertyBlock::Clear() {
  m_floats.clear();
  m_colors.clear();
  m_vectors.clear();
  m_textures.clear();
}

}  // namespace engine
