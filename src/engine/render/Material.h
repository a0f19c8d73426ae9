#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Shader;

// A shader with its property values. Renderers hold a shared material and lay
// their own property block over it; nothing copies the shared one behind the
// caller's back. A material without a known shader draws as the unlit sprite.
class Material {
 public:
  explicit Material(const Shader* shader, std::string name = {});
  // By shader name; an unknown name logs an error and takes the unlit sprite shader.
  explicit Material(std::string_view shaderName, std::string name = {});

  const std::string& name() const { return m_name; }
  void set_name(std::string name) { m_name = std::move(name); }
  const Shader* shader() const { return m_shader; }
  void set_shader(const Shader* shader);

  // "_Color"; white until set.
  Color color() const;
  void set_color(Color c) { SetColor("_Color", c); }
  // "_MainTex"; none until set.
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  template <class Key>
  void SetFloat(Key key, float v) { m_values.SetFloat(key, v); }
  template <class Key>
  void SetColor(Key key, Color v) { m_values.SetColor(key, v); }
  template <class Key>
  void SetVector(Key key, Vector4 v) { m_values.SetVector(key, v); }
  template <class Key>
  void SetTexture(Key key, std::shared_ptr<Texture> v) { m_values.SetTexture(key, std::move(v)); }
  template <class Key>
  float GetFloat(Key key) const { return m_values.GetFloat(key); }
  template <class Key>
  Color GetColor(Key key) const { return m_values.GetColor(key); }
  template <class Key>
  Vector4 GetVector(Key key) const { return m_values.GetVector(key); }
  template <class Key>
  std::shared_ptr<Texture> GetTexture(Key key) const { return m_values.GetTexture(key); }

  // Whether the shader reads the property.
  bool HasProperty(std::string_view name) const;
  const MaterialPropertyBlock& values() const { return m_values; }

 private:
  const Shader* m_shader;
  std::string m_name;
  MaterialPropertyBlock m_values;
};

}  // namespace engine
