#include "engine/ui/graphics/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"

namespace engine {

Graphic::Graphic(const Graphic& other)
    : UIBehaviour(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      canvasRenderer_(other.canvasRenderer_) {}

void Graphic::SetColor(Color c) {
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
  if (r.empty()) return;
  Color32 c = Color32::FromColor(color_);
  UIVertex quad[4] = {{{r.xMin(), r.yMin(), 0}, c, {0, 0}},
                      {{r.xMin(), r.yMax(), 0}, c, {0, 1}},
                      {{r.xMax(), r.yMax(), 0}, c, {1, 1}},
                      {{r.xMax(), r.yMin(), 0}, c, {1, 0}}};
  vh.AddQuad(quad);
}

void Graphic::BuildMesh(std::vector<UIMesh>& parts) {
  VertexHelper vh;
  OnPopulateMesh(vh);
  if (vh.currentVertCount() == 0) return;
  UIMesh part;
  part.texture = mainTexture();
  if (!part.texture) part.texture = Texture::white();
  part.vertices = std::move(vh.vertices());
  part.indices = std::move(vh.indices());
  parts.push_back(std::move(part));
}

const std::vector<UIMesh>& Graphic::GetMesh() {
  if (dirty_) {
    mesh_.clear();
    BuildMesh(mesh_);
    dirty_ = false;
  }
  return mesh_;
}

}  // namespace engine
