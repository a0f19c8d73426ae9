// The UI effect components content may place in templates. Their references
// to other objects (effect templates, the anchor, the masked image and its
// group) are set by the code that places the template.
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/ComponentTypeRegistry.h"
#include "ui/effects/LayoutElementFitter.h"
#include "ui/effects/RectFrame.h"
#include "ui/effects/ScreenArea.h"
#include "ui/effects/ScreenTouchEffectAutoDestroy.h"
#include "ui/effects/ScreenTouchSystem.h"
#include "ui/effects/SetCutoutMaskByUI.h"

namespace Lanternfall::UI {

namespace {

using engine::AssetDecodeContext;
using engine::AssetJson;
using engine::ComponentTypeRegistry;
using engine::json::JsonValue;

// Casts to float, the type the component fields hold. The text in what names the component and
// field being read.
float Number(const JsonValue& v, const char* what, const AssetDecodeContext& c) {
  return static_cast<float>(AssetJson::Number(v, what, c));
}

// The lambda runs once, when this constant is initialised, so the types register without a call
// from elsewhere; the value only serves to trigger it. Each entry pairs a content key with the
// function that decodes it into the component. If the linker leaves this object file out of the
// program, none of these types are registered.
const bool registered = [] {
  ComponentTypeRegistry::Register<RectFrame>(
      "RectFrame",
      {{"effectColor",
        [](RectFrame& f, const JsonValue& v, const AssetDecodeContext& c) {
          f.setEffectColor(AssetJson::Colour(v, "RectFrame effectColor", c));
        }},
       {"effectDistance",
        [](RectFrame& f, const JsonValue& v, const AssetDecodeContext& c) {
          // The setter clamps each component, so a content value of 1000 is stored as 600 and not
          // rejected.
          f.setEffectDistance(AssetJson::Vec2(v, "RectFrame effectDistance", c));
        }},
       {"useGraphicAlpha", [](RectFrame& f, const JsonValue& v, const AssetDecodeContext& c) {
          f.setUseGraphicAlpha(AssetJson::Bool(v, "RectFrame useGraphicAlpha", c));
        }}});
  // An empty table: the type can be placed, but content has no values to set on it.
  ComponentTypeRegistry::Register<ScreenTouchSystem>("ScreenTouchSystem", {});
  ComponentTypeRegistry::Register<ScreenTouchEffectAutoDestroy>(
      "ScreenTouchEffectAutoDestroy",
      {{"lifeTime",
        [](ScreenTouchEffectAutoDestroy& e, const JsonValue& v, const AssetDecodeContext& c) {
          // Stored without a range check. A negative life does no harm to the wait, because
          // DelayedDestroy takes 0 as its lower limit.
          e.lifeTime = Number(v, "ScreenTouchEffectAutoDestroy lifeTime", c);
        }},
       {"destroyWaittingTime", [](ScreenTouchEffectAutoDestroy& e, const JsonValue& v, const AssetDecodeContext& c) {
          e.destroyWaittingTime = Number(v, "ScreenTouchEffectAutoDestroy destroyWaittingTime", c);
        }}});
  ComponentTypeRegistry::Register<SetCutoutMaskByUI>("SetCutoutMaskByUI", {});
  ComponentTypeRegistry::Register<ScreenArea>("ScreenArea", {});
  // These entries write the fields directly and do not call Resize, so the values take effect the
  // next time it runs.
  ComponentTypeRegistry::Register<LayoutElementFitter>(
      "LayoutElementFitter",
      {{"aspectMode",
        [](LayoutElementFitter& f, const JsonValue& v, const AssetDecodeContext& c) {
          const int mode = AssetJson::Int(v, "LayoutElementFitter aspectMode", c);
          // Checked before the cast, which would accept an int that names no mode. The limits are
          // the first and last values of AspectMode and must move with it if a mode is added.
          if (mode < 0 || mode > 4) c.Fail("LayoutElementFitter aspectMode " + std::to_string(mode) + " is not 0 to 4");
          f.m_AspectMode = static_cast<LayoutElementFitter::AspectMode>(mode);
        }},
       {"useImageNativeRatio",
        [](LayoutElementFitter& f, const JsonValue& v, const AssetDecodeContext& c) {
          f.m_UseImageNativeRatio = AssetJson::Bool(v, "LayoutElementFitter useImageNativeRatio", c);
        }},
       {"aspectRatio", [](LayoutElementFitter& f, const JsonValue& v, const AssetDecodeContext& c) {
          // Stored as given: Resize ignores a ratio that is not above 0 and leaves the preferred
          // size alone.
          f.m_AspectRatio = Number(v, "LayoutElementFitter aspectRatio", c);
        }}});
  return true;
}();

}  // namespace

}  // namespace Lanternfall::UI
