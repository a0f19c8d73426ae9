/*
 * Holds the fixed table of shaders and works out what each one draws with. Tint and MainTexture
 * turn a property name into an id through PropertyToID, look it up in the renderer's block and
 * then in the material, and combine what they find according to the shader's kind. The table and
 * the id map are function statics, built on first use and kept for the rest of the process.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <map>

#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

const std::vector<Shader>& Shader::All() {
  static const std::vector<Shader> all = {
      Shader("Sprites/Default", Kind::UnlitSprite, {"_MainTex", "_Color"}),
      Shader("Unlit/VertexColor", Kind::UnlitMesh, {"_MainTex", "_Color"}),
      Shader("Lanternfall/Character", Kind::Character, {"_MainTex", "_Color", "_Value", "_Color2"}),
      Shader("UI/Default", Kind::UiDefault, {"_MainTex", "_Color"}),
      Shader("UI/CutoutMask", Kind::UiCutoutMask,
             {"_MainTex", "_Color", "_CutoutMask", "_CutoutMask_ST", "_CutoutMaskAlpha"}),
  };
  return all;
}

// The pointer leads into the constant table, so it stays valid and must not be freed.
const Shader* Shader::Find(std::string_view name) {
  for (const Shader& s : All()) {
    if (s.m_name == name) return &s;
  }
  return nullptr;
}

const Shader& Shader::Get(Kind kind) {
  for (const Shader& s : All()) {
    if (s.m_kind == kind) return s;
  }
  // Reached only by a kind without a row in the table, which then draws as "Sprites/Default".
  return All().front();
}

// Ids count up from 1 in the order names are first asked for, so they can differ between runs and
// must not be stored. The transparent comparator lets a known name be found without building a
// string.
int Shader::PropertyToID(std::string_view name) {
  static std::map<std::string, int, std::less<>> ids;
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

std::shared_ptr<Shader> Shader::FromBundle(std::string name, const Shader& base) {
  // The constructor is private, which rules out make_shared. Kind and properties are copied, so
  // the result does not depend on the base staying alive.
  return std::shared_ptr<Shader>(new Shader(std::move(name), base.m_kind, base.m_properties));
}

bool Shader::HasProperty(std::string_view name) const {
  return std::find(m_properties.begin(), m_properties.end(), name) != m_properties.end();
}

namespace {

Color ColorOf(const MaterialPropertyBlock& material, const MaterialPropertyBlock* block,
              const char* name, Color fallback) {
  int id = Shader::PropertyToID(name);
  // Being present decides, not the value: a block that holds black still beats the material's
  // colour.
  if (block) {
    if (const Color* c = block->FindColor(id)) return *c;
  }
  if (const Color* c = material.FindColor(id)) return *c;
  return fallback;
}

float FloatOf(const MaterialPropertyBlock& material, const MaterialPropertyBlock* block,
              const char* name, float fallback) {
  int id = Shader::PropertyToID(name);
  if (block) {
    if (const float* v = block->FindFloat(id)) return *v;
  }
  if (const float* v = material.FindFloat(id)) return *v;
  return fallback;
}

}  // namespace

Color Shader::Tint(const MaterialPropertyBlock& material, const MaterialPropertyBlock* block) const {
  const Color white{1, 1, 1, 1};
  Color color = ColorOf(material, block, "_Color", white);
  if (m_kind != Kind::Character) return color;
  float value = std::clamp(FloatOf(material, block, "_Value", 0.0f), 0.0f, 1.0f);
  Color own = ColorOf(material, block, "_Color2", white);
  // With ambient 0.5, value 0.5 and own colour 0.8 this gives (1 - 0.5 x 0.5) x 0.8 = 0.6.
  auto channel = [&](float ambient, float self) { return (1.0f + (ambient - 1.0f) * value) * self; };
  return {channel(color.r, own.r), channel(color.g, own.g), channel(color.b, own.b), 1.0f};
}

std::shared_ptr<Texture> Shader::MainTexture(const MaterialPropertyBlock& material,
                                             const MaterialPropertyBlock* block) const {
  int id = PropertyToID("_MainTex");
  if (block) {
    if (const auto* t = block->FindTexture(id)) return *t;
  }
  if (const auto* t = material.FindTexture(id)) return *t;
  return nullptr;
}

}  // namespace engine
