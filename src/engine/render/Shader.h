#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/gfx/Texture.h"

namespace engine {

class MaterialPropertyBlock;

// One of the renderer's own shaders, a small closed set found by name. A shader
// here is a rule that turns a material's values (with a renderer's block laid
// over them) into the texture and the colour every vertex colour is multiplied by.
//   "Sprites/Default"        unlit sprite: _MainTex x _Color
//   "Unlit/VertexColor"      unlit mesh: _MainTex x vertex colour x _Color
//   "Lanternfall/Character"  the character model, see Tint
//   "UI/Default"             canvas graphics: _MainTex x vertex colour x _Color
//   "UI/CutoutMask"          canvas graphics with a hole: their alpha times
//                            1 - mask alpha x _CutoutMaskAlpha, the mask _CutoutMask
//                            read at uv x _CutoutMask_ST.xy + _CutoutMask_ST.zw
//                            (nothing is cut outside the mask)
class Shader {
 public:
  enum class Kind { UnlitSprite, UnlitMesh, Character, UiDefault, UiCutoutMask };

  // Null when no shader has the name.
  static const Shader* Find(std::string_view name);
  // A shader a content bundle brings: a name of its own, drawn by the rule and
  // reading the properties of one of the renderer's shaders. Find does not know it.
  static std::shared_ptr<Shader> FromBundle(std::string name, const Shader& base);
  static const Shader& Get(Kind kind);
  // The same id for the same name for the life of the process; never 0.
  static int PropertyToID(std::string_view name);

  const std::string& name() const { return m_name; }
  Kind kind() const { return m_kind; }
  const std::vector<std::string>& properties() const { return m_properties; }
  bool HasProperty(std::string_view name) const;

  // The block's value wins over the material's for each property it holds.
  // The character shader: rgb = lerp(white, _Color.rgb, clamp(_Value, 0, 1)) x _Color2.rgb,
  // alpha 1: the ambient light tints as strongly as its brightness (0: not at all),
  // the own colour then dims; neither alpha is drawn, since characters fade only
  // as a whole through the off-screen layer.
  Color Tint(const MaterialPropertyBlock& material, const MaterialPropertyBlock* block) const;
  // _MainTex of the block, else of the material; none when neither has one.
  std::shared_ptr<Texture> MainTexture(const MaterialPropertyBlock& material,
                                       const MaterialPropertyBlock* block) const;

 private:
  Shader(std::string name, Kind kind, std::vector<std::string> properties)
      : m_name(std::move(name)), m_kind(kind), m_properties(std::move(properties)) {}
  static const std::vector<Shader>& All();

  std::string m_name;
  Kind m_kind;
  std::vector<std::string> m_properties;
};

}  // namespace engine
