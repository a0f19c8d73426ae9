#pragma once
#include <memory>
#include <string>

namespace Framework {

class CharacterData;

// The loaded character definitions of the story asset loader (its GetCharacter).
class ICharacterAssets {
 public:
  virtual ~ICharacterAssets() = default;
  // None for an empty name or one that is not loaded.
  virtual std::shared_ptr<const CharacterData> GetCharacter(const std::string& characterName) const = 0;
};

}  // namespace Framework
