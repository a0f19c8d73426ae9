#pragma once
#include <map>
#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/gfx/Texture.h"

namespace engine {

// Named float, colour, vector and texture values that a renderer lays over its
// shared material, so many renderers can share one material and still differ.
// Names are turned into ids with Shader::PropertyToID; both forms are accepted.
class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value) { m_floats[id] = value; }
  void SetColor(std::string_view name, Color value);
  void SetColor(int id, Color value) { m_colors[id] = value; }
  void SetVector(std::string_view name, Vector4 value);
  void SetVector(int id, Vector4 value) { m_vectors[id] = value; }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
  void SetTexture(int id, std::shared_ptr<Texture> value) { m_textures[id] = std::move(value); }

  // 0, clear black, zero or none when the block does not hold the name.
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  Color GetColor(std::string_view name) const;
  Color GetColor(int id) const;
  Vector4 GetVector(std::string_view name) const;
  Vector4 GetVector(int id) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  std::shared_ptr<Texture> GetTexture(int id) const;

  // The value when the block holds it.
  const float* FindFloat(int id) const;
  const Color* FindColor(int id) const;
  const Vector4* FindVector(int id) const;
  const std::shared_ptr<Texture>* FindTexture(int id) const;

  bool isEmpty() const {
    return m_floats.empty() && m_colors.empty() && m_vectors.empty() && m_textures.empty();
  }
  void Clear();

 private:
  std::map<int, float> m_floats;
  std::map<int, Color> m_colors;
  std::map<int, Vector4> m_vectors;
  std::map<int, std::shared_ptr<Texture>> m_textures;
};

}  // namespace engine
