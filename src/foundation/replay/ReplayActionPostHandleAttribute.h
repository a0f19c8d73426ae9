#pragma once
#include <optional>
#include <typeindex>
#include <typeinfo>

namespace Kestrix::BaseGame {

// Marks a post-handler, run when the server's answer arrives.
class ReplayActionPostHandleAttribute {
 public:
  ReplayActionPostHandleAttribute() = default;

  ReplayActionPostHandleAttribute& SetGameActionType(const std::type_info& gameActionType) {
    GameActionType = std::type_index(gameActionType);
    return *this;
  }
  std::optional<std::type_index> GetGameActionType() const { return GameActionType; }

  std::optional<std::type_index> GameActionType;
};

}  // namespace Kestrix::BaseGame
