#pragma once
#include <string>

namespace Framework {

// A loaded character definition as the story reads it; the stage's character
// data implements it.
class ICharacterDefinition {
 public:
  virtual ~ICharacterDefinition() = default;
  // The definition asset's name, which is the character's name.
  virtual std::string name() const = 0;
  virtual bool isPlayer() const = 0;
  // The localization id of the shown speaker name.
  virtual std::string firstNameId() const = 0;
};

}  // namespace Framework
