/*
 * Builds and caches the mesh a UI element draws over its rectangle. Setters only mark the mesh
 * dirty; the next GetMesh runs BuildMesh, which calls the virtual OnPopulateMesh and pairs the
 * vertices with mainTexture. Under a cut-out mask material the texture is replaced by a copy whose
 * alpha the mask has lowered. That copy is made at build time, so new mask values show only after
 * the graphic is marked dirty again.
 */
#include "engine/ui/graphics/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"

namespace engine {

// The copy shares the material but takes neither the mesh nor the dirty flag: it starts dirty and
// builds its own mesh on its first GetMesh.
Graphic::Graphic(const Graphic& other)
    : UIBehaviour(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      canvasRenderer_(other.canvasRenderer_),
      material_(other.material_) {}

void Graphic::SetColor(Color c) {
  // An equal colour keeps the cached mesh; the colour is baked into the vertices, so a real change
  // needs a rebuild.
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent()) {
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

float Graphic::preferredWidth() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect().width : 0.0f;
}

float Graphic::preferredHeight() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect().height : 0.0f;
}

bool Graphic::IsRaycastLocationValid(Vector2 localPoint) const {
  RectTransform* rt = rectTransform();
  return rt && rt->rect().Contains(localPoint);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  // Leaving without vertices makes BuildMesh add no part at all.
  if (r.empty()) return;
  Color32 c = Color32::FromColor(color_);
  UIVertex quad[4] = {{{r.xMin(), r.yMin(), 0}, c, {0, 0}},
                      {{r.xMin(), r.yMax(), 0}, c, {0, 1}},
                      {{r.xMax(), r.yMax(), 0}, c, {1, 1}},
                      {{r.xMax(), r.yMin(), 0}, c, {1, 0}}};
  vh.AddQuad(quad);
}

namespace {

// The mask's alpha at a texture coordinate (v upwards), bilinear; 0 outside it.
float MaskAlpha(const Texture& mask, float u, float v) {
  // Written as a negated range test so that NaN is turned away too, before the casts to int below.
  if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return 0.0f;
  // Texel centres lie at half steps, hence the 0.5. With a mask 4 wide, u = 0.5 gives x = 1.5, so
  // x0 = 1 and fx = 0.5: the mean of texels 1 and 2. At u = 0, x0 is -1, which the clamp in `at`
  // brings back to the edge texel.
  const float x = u * mask.width() - 0.5f, y = (1.0f - v) * mask.height() - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py) {
    return mask.GetPixel(std::clamp(px, 0, mask.width() - 1), std::clamp(py, 0, mask.height() - 1)).a / 255.0f;
  };
  const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
  const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

// The renderer draws one texture per triangle list, so the cut-out shader's
// hole is cut into a copy of the texture here, at the finer of the two
// pictures' sizes. A plain-colour graphic (the 1x1 white texture) takes the mask's.
std::shared_ptr<Texture> CutOut(const std::shared_ptr<Texture>& base, const Material& material) {
  const std::shared_ptr<Texture> mask = material.GetTexture("_CutoutMask");
  if (!mask || mask->width() <= 0 || mask->height() <= 0 || base->width() <= 0 || base->height() <= 0) return base;
  // Unset, the mask lies over the whole texture at full strength.
  const Vector4* stValue = material.values().FindVector(Shader::PropertyToID("_CutoutMask_ST"));
  const Vector4 st = stValue ? *stValue : Vector4{1.0f, 1.0f, 0.0f, 0.0f};
  const float* strengthValue = material.values().FindFloat(Shader::PropertyToID("_CutoutMaskAlpha"));
  const float strength = std::clamp(strengthValue ? *strengthValue : 1.0f, 0.0f, 1.0f);
  const int w = std::max(base->width(), mask->width()), h = std::max(base->height(), mask->height());
  auto out = std::make_shared<Texture>(w, h, base->name() + " (cut out)");
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = 1.0f - (y + 0.5f) / h;
      // Nearest texel by integer scaling: a 1x1 base under a 64-wide mask gives 0 for every x, so
      // its one colour fills the copy.
      Color32 c = base->GetPixel(x * base->width() / w, y * base->height() / h);
      const float cut = MaskAlpha(*mask, u * st.x + st.z, v * st.y + st.w) * strength;
      // Only alpha changes: 200 with a cut of 0.25 becomes 150, and a cut of 1 clears the pixel.
      c.a = static_cast<uint8_t>(std::lround(c.a * (1.0f - cut)));
      out->pixels()[static_cast<size_t>(y) * w + x] = c;
    }
  }
  return out;
}

}  // namespace

void Graphic::BuildMesh(std::vector<UIMesh>& parts) {
  VertexHelper vh;
  OnPopulateMesh(vh);
  if (vh.currentVertCount() == 0) return;
  UIMesh part;
  part.texture = mainTexture();
  if (!part.texture) part.texture = Texture::white();
  if (material_ && material_->shader() && material_->shader()->kind() == Shader::Kind::UiCutoutMask)
    part.texture = CutOut(part.texture, *material_);
  part.vertices = std::move(vh.vertices());
  part.indices = std::move(vh.indices());
  parts.push_back(std::move(part));
}

const std::vector<UIMesh>& Graphic::GetMesh() {
  if (dirty_) {
    // BuildMesh appends to the list, so the old parts must go first.
    mesh_.clear();
    BuildMesh(mesh_);
    dirty_ = false;
  }
  return mesh_;
}

}  // namespace engine
