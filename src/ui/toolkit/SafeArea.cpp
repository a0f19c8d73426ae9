/*
 * Looks up margins by device model and safeAreaId in one static table shared by all instances, and
 * writes them to the rectangle's offsets. Awake applies them once; rows added later need a
 * ForceUpdate call.
 */
#include "ui/toolkit/SafeArea.h"

#include "engine/device/DeviceInfo.h"
#include "engine/device/Log.h"
#include "engine/text/Format.h"

namespace Lanternfall::UI {

Framework::Utils::TwoKeyDictionary<std::string, int, SafeArea::Data>& SafeArea::table() {
  static Framework::Utils::TwoKeyDictionary<std::string, int, Data> deviceSafeAreas;
  return deviceSafeAreas;
}

void SafeArea::Add(const std::string& deviceModel, int safeAreaId, engine::Vector4 indent,
                   engine::Vector2 baseResolution) {
  table().Set(deviceModel, safeAreaId, Data{indent, baseResolution});
}

void SafeArea::Awake() {
  rectTrans = GetComponent<engine::RectTransform>();
  ForceUpdate();
}

void SafeArea::ForceUpdate() {
  const std::string model = engine::DeviceInfo::model();
  engine::Log::Info(engine::text::Format("Device Model   {0}", model));
  engine::RectTransform* rect = rectTrans.Get();
  if (!rect) return;
  Data data;
  if (table().TryGetValue(model, safeAreaId, data)) {
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0, 0}, {1, 1});
    // With the anchors at the parent's corners, offsets are the margins themselves, negative at
    // right and top. An indent of (40, 30, 10, 20) gives min (40, 20) and max (-30, -10).
    rect->SetOffsetMin({data.indent.x, data.indent.w});
    rect->SetOffsetMax({-data.indent.y, -data.indent.z});
  } else {
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
  }
}

}  // namespace Lanternfall::UI
