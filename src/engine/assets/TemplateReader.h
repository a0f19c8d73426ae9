#pragma once
#include "engine/assets/AssetDecodeContext.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"

namespace engine {

// Builds object trees from their JSON form:
//   {"name": text, "active": bool, "layer": 0..31,
//    "transform": {"localPosition": [x,y,z], "localEulerAngles": [x,y,z], "localScale": [x,y,z]},
//    "components": [{"type": registered component type, <its registered fields>...}],
//    "children": [objects...]}
// Only "name" is required. Component types and fields come from the
// ComponentTypeRegistry alone; anything else refuses the whole tree, and
// nothing half built is left behind.
class TemplateReader {
 public:
  static constexpr int MaxDepth = 64;
  static constexpr int MaxObjects = 20000;

  // A template (outside every scene, its hooks never run).
  static GameObject* BuildTemplate(const json::JsonValue& node, const AssetDecodeContext& context);
  // {"roots": [objects...]}: the objects of the scene being built.
  static void BuildScene(const json::JsonValue& scene, const AssetDecodeContext& context);
};

}  // namespace engine
