#pragma once
#include <optional>
#include <typeindex>
#include <typeinfo>

namespace Kestrix::BaseGame {

// Marks a pre-handler. Without an action class of its own the method serves
// the class descriptor's action class.
class ReplayActionPreHandleAttribute {
 public:
  ReplayActionPreHandleAttribute() = default;

  ReplayActionPreHandleAttribute& SetGameActionType(const std::type_info& gameActionType) {
    GameActionType = std::type_index(gameActionType);
    return *this;
  }
  std::optional<std::type_index> GetGameActionType() const { return GameActionType; }

  std::optional<std::type_index> GameActionType;
};

}  // namespace Kestrix::BaseGame
