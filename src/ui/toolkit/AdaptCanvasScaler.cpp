/*
 * Sets a canvas's scale factor from the screen size. OnEnable and Update both run Check, which
 * calls Adapt when the screen differs from the recorded size.
 */
#include "ui/toolkit/AdaptCanvasScaler.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/toolkit/ScreenFit.h"

namespace Lanternfall::UI {

void AdaptCanvasScaler::RemapReferences(const engine::CloneMap& map) { map.Remap(scaler); }

AdaptCanvasScaler* AdaptCanvasScaler::AddTo(engine::Canvas& canvas) {
  engine::GameObject* object = canvas.gameObject();
  // The scaler goes on first so that OnEnable's lookup can find it.
  if (!object->GetComponent<engine::CanvasScaler>()) object->AddComponent<engine::CanvasScaler>();
  return object->AddComponent<AdaptCanvasScaler>();
}

void AdaptCanvasScaler::OnEnable() {
  if (!scaler) scaler = GetComponent<engine::CanvasScaler>();
  Check();
}

void AdaptCanvasScaler::Update() { Check(); }

void AdaptCanvasScaler::Check() {
  FitWhenChanged(lastWidth, lastHeight, true, [this](int width, int height) { Adapt(width, height); });
}

void AdaptCanvasScaler::Adapt(int width, int height) {
  engine::CanvasScaler* canvasScaler = scaler.Get();
  if (!canvasScaler) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // With 1136x640, a 2272x1920 screen is the narrower shape: the factor is 2272 / 1136 = 2 and the
  // canvas 1136x960. A 2560x1280 screen also gets 2, from its height, and a 1280x640 canvas.
  canvasScaler->set_scaleFactor(w / h <= minCanvasSize.x / minCanvasSize.y ? w / minCanvasSize.x
                                                                           : h / minCanvasSize.y);
}

}  // namespace Lanternfall::UI
