// The stage components that character model templates may carry: the ambient
// receiver names the object whose renderer it tints.
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/ComponentTypeRegistry.h"
#include "engine/assets/TemplateReference.h"
#include "engine/render/Renderer.h"
#include "stage/render/CharacterAmbientReceiver.h"

namespace {

const bool registered = [] {
  engine::ComponentTypeRegistry::Register<CharacterAmbientReceiver>(
      "CharacterAmbientReceiver",
      {{"render", [](CharacterAmbientReceiver& a, const engine::json::JsonValue& v, const engine::AssetDecodeContext& c) {
          a.set_renderer(engine::TemplateReference::Find<engine::Renderer>(a, v, "CharacterAmbientReceiver render",
                                                                           "renderer", c));
        }}});
  return true;
}();

}  // namespace
