/*
 * Draws a whole texture, or the part its UV rectangle picks, over the element's rectangle in the
 * graphic's colour. The UV corners go into the vertices unchanged, so a new UV rectangle or
 * texture marks the mesh dirty.
 */
#include "engine/ui/graphics/RawImage.h"

#include "engine/ui/core/RectTransform.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
  if (t == texture_) return;
  texture_ = std::move(t);
  SetVerticesDirty();
}

void RawImage::SetUvRect(Rect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !texture_) return;
  // Anchors are joined first so that the size delta below is the full size: a 200x100 texture with
  // a UV width of 0.5 and height of 1 gives 100x100.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({texture_->width() * uvRect_.width, texture_->height() * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.empty()) return;
  Color32 c = Color32::FromColor(color());
  const Rect& uv = uvRect_;
  UIVertex quad[4] = {{{r.xMin(), r.yMin(), 0}, c, {uv.xMin(), uv.yMin()}},
                      {{r.xMin(), r.yMax(), 0}, c, {uv.xMin(), uv.yMax()}},
                      {{r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax()}},
                      {{r.xMax(), r.yMin(), 0}, c, {uv.xMax(), uv.yMin()}}};
  vh.AddQuad(quad);
}

}  // namespace engine
