#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "foundation/records/SerializableDataBase.h"
#include "localization/manager/LocalizableString.h"
#include "storytool/stage/ICharacterDefinition.h"

namespace engine {
class GameObject;
namespace json {
class JsonValue;
}
}  // namespace engine

namespace Framework {

// A character definition asset: the shown name, the colour behind it while it
// is rendered off screen, whether it is the player's own character, its model
// template and the names the story editing tool offers.
class CharacterData : public ICharacterDefinition {
 public:
  using Names = std::vector<std::string>;

  // The asset's own name, which is the character's name.
  std::string assetName;
  LocalizableString firstName;
  engine::Color blendColor{0, 0, 0, 0};
  // Read through isPlayer().
  bool m_IsPlayer = false;
  // Absent for a character without a model.
  engine::Handle<engine::GameObject> model;
  Names clothes;
  Names adornments;
  Names baseAnimations;
  Kestrix::BaseGame::Nullable<Names> animations;
  std::string standardName;

  // Appends every clothing + "_" + base animation the list does not hold yet,
  // clothing by clothing.
  void GenerateAnimation();

  // The stored form: "firstName" (a localization id), "blendColor" {r, g, b, a},
  // "isPlayer", the name lists and "standardName", which older data writes as
  // "editorName". The model comes from the loader. Throws std::runtime_error
  // for a value of the wrong kind.
  static std::shared_ptr<CharacterData> FromJson(const engine::json::JsonValue& tree, std::string assetName);

  std::string name() const override { return assetName; }
  bool isPlayer() const override { return m_IsPlayer; }
  std::string firstNameId() const override { return firstName.stringID.value_or(""); }
};

}  // namespace Framework
