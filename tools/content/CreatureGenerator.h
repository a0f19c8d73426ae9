#pragma once
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

namespace LnF::Content {

// Small animation packs for the sample characters: a standing figure whose
// meshes are the body, one face per expression ("Face-Normal", "Face-Smile",
// "Face-Worried", "Face-Surprised") and the prop "Prop-Lantern", clips "Idle"
// and "Talk" of uncompressed points with the model's colours, and the meta and
// region files that name the meshes. All models share the mesh layout, so the
// common split clip fits every one of them.
class CreatureGenerator {
 public:
  // model: {"body": [r,g,b], "skin": [r,g,b], "prop": [r,g,b]}; clothes: the
  // skin swap names of the character, each showing every mesh.
  static std::string Pack(const engine::json::JsonValue& model);
  static std::string Meta(const std::vector<std::string>& clothes);
  static std::string Regions();
  // A split clip array for the shared mesh layout.
  static std::string SplitClip(const std::string& name);

  static const std::vector<std::string>& MeshNames();
};

}  // namespace LnF::Content
