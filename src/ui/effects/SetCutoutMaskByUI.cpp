#include "ui/effects/SetCutoutMaskByUI.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector4.h"

namespace Lanternfall::UI {

void SetCutoutMaskByUI::Awake() {
  if (image) mat = image->materialForRendering();
}

void SetCutoutMaskByUI::RemapReferences(const engine::CloneMap& map) {
  map.Remap(image);
  map.Remap(canvasGroup);
}

void SetCutoutMaskByUI::LateUpdate() {
  // Placed by code, the image may be given after creation.
  if (!mat && image) mat = image->materialForRendering();
  if (!image || !canvasGroup || !mat) return;
  const engine::Vector3 scale = canvasGroup->transform()->localScale();
  // A group shrunk to nothing (a zoom starting from 0) has no hole to cut:
  // there is no inverse scale, and the mask would otherwise stay as it was.
  if (scale.x == 0.0f || scale.y == 0.0f) {
    mat->SetFloat("_CutoutMaskAlpha", 0.0f);
    image->SetMaterialDirty();
    return;
  }
  const float sx = 1.0f / scale.x, sy = 1.0f / scale.y;
  mat->SetVector("_CutoutMask_ST", engine::Vector4{sx, sy, (1.0f - sx) * 0.5f, (1.0f - sy) * 0.5f});
  mat->SetFloat("_CutoutMaskAlpha", canvasGroup->alpha());
  image->SetMaterialDirty();
}

}  // namespace Lanternfall::UI
