/*
 * Swaps a null shader for the unlit sprite one wherever a shader is set, which lets HasProperty
 * dereference m_shader unchecked.
 */
#include "engine/render/Material.h"

#include "engine/device/Log.h"
#include "engine/render/Shader.h"

namespace engine {

Material::Material(const Shader* shader, std::string name)
    : m_shader(shader ? shader : &Shader::Get(Shader::Kind::UnlitSprite)), m_name(std::move(name)) {}

Material::Material(std::string_view shaderName, std::string name)
    : Material(Shader::Find(shaderName), std::move(name)) {
  // The delegated constructor has already applied the fallback; this second lookup only decides
  // whether to log.
  if (!Shader::Find(shaderName)) {
    Log::Error("Shader \"" + std::string(shaderName) + "\" not found; drawing unlit");
  }
}

void Material::set_shader(const Shader* shader) {
  m_shader = shader ? shader : &Shader::Get(Shader::Kind::UnlitSprite);
}

Color Material::color() const {
  // FindColor distinguishes unset from stored; GetColor would turn an unset colour into clear
  // black, not white.
  const Color* c = m_values.FindColor(Shader::PropertyToID("_Color"));
  return c ? *c : Color{1, 1, 1, 1};
}

bool Material::HasProperty(std::string_view name) const { return m_shader->HasProperty(name); }

}  // namespace engine
