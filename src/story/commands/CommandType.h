#pragma once
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/json/JsonValue.h"
#include "story/commands/CommandFieldCodec.h"
#include "story/commands/CommandInfoAttribute.h"

namespace engine {
class GameObject;
}

namespace Framework {

class Command;

// One serialized field of a command class, under its document key and the
// older keys it had.
struct CommandField {
  std::string name;
  std::vector<std::string> aliases;
  std::function<void(const engine::json::JsonValue&, std::vector<int32_t>& nodeRefs)> check;
  std::function<void(Command&, const engine::json::JsonValue&, const NodeLookup&)> read;
  // Points the field's node references into a copied story (Instantiate).
  std::function<void(Command&, const engine::CloneMap&)> remap;
};

// A command class as the catalogue knows it: the names a story document gives
// it, its base class, its editor menu entry and its serialized fields.
struct CommandType {
  std::string name;      // the class's own name, "Link"
  std::string fullName;  // with its namespace, "Framework.Link"
  std::vector<std::string> aliases;
  std::type_index type = typeid(void);
  // The command class it derives from; Command's own type for a direct one.
  std::type_index base = typeid(void);
  std::optional<CommandInfoAttribute> info;
  std::function<Command*(engine::GameObject&)> create;
  std::vector<CommandField> fields;

  // By key or older key; null when the class has no such field.
  const CommandField* FindField(const std::string& key) const;
};

}  // namespace Framework
