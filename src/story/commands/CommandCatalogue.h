#pragma once
// The catalogue of command classes: the story document loader's type
// registry and the source of the editor's menu. Each command class registers
// itself once when its library loads, with LNF_STORY_COMMAND in its .cpp:
//
//   LNF_STORY_COMMAND(Framework::Link, Framework::Command);
//
// which calls the class's static DescribeCommand(CommandTypeBuilder<T>&) to
// declare its fields (member pointers, so private members do).
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/util/singletons/TypeNames.h"
#include "story/commands/CommandType.h"

namespace Framework {

class CommandCatalogue {
 public:
  // Throws std::logic_error when the class, its name or an alias is taken.
  static void Register(CommandType type);
  // By class name, full name or alias; null when unknown.
  static const CommandType* Find(std::string_view name);
  static const CommandType* Find(std::type_index type);
  // True when type is base or derives from it through registered classes.
  static bool DerivesFrom(std::type_index type, std::type_index base);
  // Every registered class, in registration order.
  static std::vector<std::type_index> RegisteredTypes();
  // The editor menu entry the command catalogue gives a class by its name;
  // none for the classes the menu does not offer.
  static std::optional<CommandInfoAttribute> StandardMenuInfo(std::string_view className);
};

template <class T>
class CommandTypeBuilder {
 public:
  CommandTypeBuilder() {
    type_.name = Framework::Utils::TypeNames::ShortName<T>();
    type_.fullName = Framework::Utils::TypeNames::FullName<T>();
    type_.type = typeid(T);
    type_.info = CommandCatalogue::StandardMenuInfo(type_.name);
    type_.create = [](engine::GameObject& object) -> Command* { return object.AddComponent<T>(); };
  }

  // A member of T or of one of its bases.
  template <class B, class M>
    requires std::derived_from<T, B>
  CommandTypeBuilder& Field(std::string name, M B::*member, std::vector<std::string> aliases = {}) {
    CommandField field;
    field.name = std::move(name);
    field.aliases = std::move(aliases);
    field.check = [](const engine::json::JsonValue& v, std::vector<int32_t>& refs) { FieldCodec<M>::Check(v, refs); };
    field.read = [member](Command& c, const engine::json::JsonValue& v, const NodeLookup& nodes) {
      FieldCodec<M>::Read(v, static_cast<T&>(c).*member, nodes);
    };
    field.remap = [member](Command& c, const engine::CloneMap& map) { RemapFieldValue(static_cast<T&>(c).*member, map); };
    type_.fields.push_back(std::move(field));
    return *this;
  }
  // A field of a kind without a codec: check and read written by hand.
  CommandTypeBuilder& Custom(std::string name, decltype(CommandField::check) check, decltype(CommandField::read) read,
                             std::vector<std::string> aliases = {}) {
    type_.fields.push_back({std::move(name), std::move(aliases), std::move(check), std::move(read), nullptr});
    return *this;
  }
  // Registers the class under another name than its own (stand-ins of tests).
  CommandTypeBuilder& Named(std::string name) {
    type_.name = name;
    type_.fullName = std::move(name);
    type_.info = CommandCatalogue::StandardMenuInfo(type_.name);
    return *this;
  }
  // An older class name that documents may still use.
  CommandTypeBuilder& Alias(std::string name) {
    type_.aliases.push_back(std::move(name));
    return *this;
  }
  CommandTypeBuilder& Info(CommandInfoAttribute info) {
    type_.info = std::move(info);
    return *this;
  }
  CommandTypeBuilder& NoMenu() {
    type_.info.reset();
    return *this;
  }
  template <class Base>
  CommandTypeBuilder& DerivesFrom() {
    type_.base = typeid(Base);
    return *this;
  }

  CommandType Build() && { return std::move(type_); }

 private:
  CommandType type_;
};

template <class T, class Base>
struct CommandRegistration {
  CommandRegistration() {
    CommandTypeBuilder<T> builder;
    builder.template DerivesFrom<Base>();
    T::DescribeCommand(builder);
    CommandCatalogue::Register(std::move(builder).Build());
  }
};

}  // namespace Framework

#define LNF_DETAIL_STORY_CAT2(a, b) a##b
#define LNF_DETAIL_STORY_CAT(a, b) LNF_DETAIL_STORY_CAT2(a, b)
#define LNF_STORY_COMMAND(T, Base) \
  static const ::Framework::CommandRegistration<T, Base> LNF_DETAIL_STORY_CAT(lnfStoryCommand_, __COUNTER__)
