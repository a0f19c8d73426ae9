#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace Framework {

// The templates that ship with the game and are instantiated by name
// ("RenderCharacter"). Until content templates exist they are built by code:
// a builder is registered per name and its template made on first use, again
// after the engine that held it has gone.
class BuiltinTemplates {
 public:
  using Builder = std::function<engine::GameObject*()>;

  // Replaces a builder of the same name; an empty builder removes the name.
  static void Register(const std::string& name, Builder builder);
  // The template, or null when no builder has the name.
  static engine::GameObject* Get(const std::string& name);
};

}  // namespace Framework
