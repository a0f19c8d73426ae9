// The screen-fitting components content may place in templates. Their
// references to other objects (cameras, images) are set by the code that
// places the template; alone they fall back to their own object's parts.
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/ComponentTypeRegistry.h"
#include "ui/toolkit/AdaptCameraScaler.h"
#include "ui/toolkit/AdaptCanvasScaler.h"
#include "ui/toolkit/AdaptFullImageCanvasScaler.h"
#include "ui/toolkit/AdaptSpriteScaler.h"
#include "ui/toolkit/ParticleScaler.h"
#include "ui/toolkit/SafeArea.h"

namespace Lanternfall::UI {

namespace {

using engine::AssetDecodeContext;
using engine::AssetJson;
using engine::ComponentTypeRegistry;
using engine::json::JsonValue;

// Initialising this constant runs the registrations before content can be decoded through them;
// the value itself carries no information. Each table pairs a JSON field name with a function that
// writes the decoded value straight into the component. A field whose function does not run keeps
// the value the component already has.
const bool registered = [] {
  ComponentTypeRegistry::Register<AdaptCameraScaler>(
      "AdaptCameraScaler",
      {{"standardCameraSize",
        [](AdaptCameraScaler& s, const JsonValue& v, const AssetDecodeContext& c) {
          s.standardCameraSize = AssetJson::Vec2(v, "AdaptCameraScaler standardCameraSize", c);
        }},
       {"cameraSize", [](AdaptCameraScaler& s, const JsonValue& v, const AssetDecodeContext& c) {
          // The decoded number is narrowed to the float the component stores, so digits beyond
          // float precision are lost.
          s.cameraSize = static_cast<float>(AssetJson::Number(v, "AdaptCameraScaler cameraSize", c));
        }}});
  ComponentTypeRegistry::Register<AdaptCanvasScaler>(
      "AdaptCanvasScaler", {{"minCanvasSize", [](AdaptCanvasScaler& s, const JsonValue& v, const AssetDecodeContext& c) {
                               s.minCanvasSize = AssetJson::Vec2(v, "AdaptCanvasScaler minCanvasSize", c);
                             }}});
  // An empty table still makes the class name known to the registry; it only means that no field
  // of this component is read from content. The same holds for the next two.
  ComponentTypeRegistry::Register<AdaptFullImageCanvasScaler>("AdaptFullImageCanvasScaler", {});
  ComponentTypeRegistry::Register<AdaptSpriteScaler>("AdaptSpriteScaler", {});
  ComponentTypeRegistry::Register<ParticleScaler>("ParticleScaler", {});
  ComponentTypeRegistry::Register<SafeArea>(
      "SafeArea", {{"safeAreaId", [](SafeArea& s, const JsonValue& v, const AssetDecodeContext& c) {
                      // Read as an integer, unlike the camera size above, since it is an id and
                      // not a measure.
                      s.safeAreaId = AssetJson::Int(v, "SafeArea safeAreaId", c);
                    }}});
  return true;
}();

}  // namespace

}  // namespace Lanternfall::UI
