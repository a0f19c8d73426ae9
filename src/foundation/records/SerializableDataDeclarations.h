#pragma once
// The process-wide list of record and enumeration declarations. Every KX_RECORD
// and KX_ENUM adds a factory at load time; the declarations are built on first
// use, so a body may use anything of the program, whatever the load order.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/records/ClassDeclaration.h"
#include "foundation/records/EnumDeclaration.h"

namespace Kestrix::BaseGame {

class SerializableDataDeclarations {
 public:
  using ClassFactory = std::function<std::shared_ptr<const ClassDeclarationBase>()>;
  using EnumFactory = std::function<std::shared_ptr<const EnumDeclarationBase>()>;

  static void AddClass(ClassFactory factory);
  static void AddEnum(EnumFactory factory);

  // In the order the declarations were added.
  static std::vector<std::shared_ptr<const ClassDeclarationBase>> Classes();
  static std::vector<std::shared_ptr<const EnumDeclarationBase>> Enums();
  static const EnumDeclarationBase* FindEnum(std::type_index type);

  // File name of the shared object (or program) that holds the code at address.
  static std::string ModuleOf(const void* address);
};

// A declaration built outside the process-wide list, e.g. for CreateInsance's
// additional classes.
template <class T, class Fn>
std::shared_ptr<const ClassDeclarationBase> MakeClassDeclaration(std::string fullName, Fn&& declare) {
  auto d = std::make_shared<ClassDeclaration<T>>(std::move(fullName));
  declare(*d);
  d->SetModuleName(SerializableDataDeclarations::ModuleOf(reinterpret_cast<const void*>(&MakeClassDeclaration<T, Fn>)));
  return d;
}

template <class T>
struct RecordRegistrar {
  RecordRegistrar(const char* fullName, void (*declare)(ClassDeclaration<T>&)) {
    SerializableDataDeclarations::AddClass([fullName, declare]() -> std::shared_ptr<const ClassDeclarationBase> {
      auto d = std::make_shared<ClassDeclaration<T>>(fullName);
      declare(*d);
      d->SetModuleName(SerializableDataDeclarations::ModuleOf(reinterpret_cast<const void*>(declare)));
      return d;
    });
  }
};

template <class E>
struct EnumRegistrar {
  EnumRegistrar(const char* fullName, void (*declare)(EnumDeclaration<E>&)) {
    SerializableDataDeclarations::AddEnum([fullName, declare]() -> std::shared_ptr<const EnumDeclarationBase> {
      auto d = std::make_shared<EnumDeclaration<E>>(fullName);
      declare(*d);
      return d;
    });
  }
};

// Text form of an enumeration value (its name, names joined for flags, or digits).
template <class E>
std::string EnumToString(E value) {
  const EnumDeclarationBase* d = SerializableDataDeclarations::FindEnum(typeid(E));
  int32_t v = static_cast<int32_t>(value);
  return d ? d->ToText(v) : std::to_string(v);
}

// Parses a member name (or names, or digits); false leaves out unchanged.
template <class E>
bool EnumFromString(std::string_view text, E& out) {
  const EnumDeclarationBase* d = SerializableDataDeclarations::FindEnum(typeid(E));
  if (!d) return false;
  int32_t v = 0;
  if (!d->TryParse(text, v)) return false;
  out = static_cast<E>(v);
  return true;
}

}  // namespace Kestrix::BaseGame
