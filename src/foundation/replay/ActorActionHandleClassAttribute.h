#pragma once
#include <optional>
#include <typeindex>
#include <typeinfo>

namespace Kestrix::BaseGame {

// Marks a handler class and names the action class its handlers serve.
class ActorActionHandleClassAttribute {
 public:
  ActorActionHandleClassAttribute(const std::type_info& gameActionType) : GameActionType(gameActionType) {}
  explicit ActorActionHandleClassAttribute(std::optional<std::type_index> gameActionType)
      : GameActionType(gameActionType) {}

  std::optional<std::type_index> GetGameActionType() const { return GameActionType; }

  std::optional<std::type_index> GameActionType;
};

}  // namespace Kestrix::BaseGame
