#pragma once
// What a KX_RECORD body declares about one record class, independent of its C++
// type. The registry is built from these.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/records/SerializableDataClassAttribute.h"
#include "foundation/records/SerializableDataMemberDeclaration.h"
#include "foundation/records/SerializableDataUpgradeAttribute.h"

namespace Kestrix::BaseGame {

class ClassDeclarationBase {
 public:
  virtual ~ClassDeclarationBase() = default;

  // "Ns::Sub::Name" as written in the declaration.
  const std::string& FullName() const { return m_FullName; }
  // After the last "::".
  std::string ShortName() const;
  // The shared object (or program) the declaration was compiled into.
  const std::string& ModuleName() const { return m_ModuleName; }
  // "Ns::Sub::Name, module": names a class unambiguously in error texts.
  std::string QualifiedName() const;

  std::type_index Type() const { return m_Type; }
  const std::optional<std::type_index>& BaseType() const { return m_BaseType; }
  const std::shared_ptr<const SerializableDataClassAttribute>& Attribute() const { return m_Attribute; }
  const std::vector<SerializableDataMemberDeclaration>& Fields() const { return m_Fields; }
  const std::vector<SerializableDataMemberDeclaration>& Properties() const { return m_Properties; }
  const std::vector<std::pair<int32_t, SerializableDataUpgradeDelegate>>& Upgrades() const { return m_Upgrades; }

  virtual bool IsAbstract() const = 0;
  virtual bool IsDefaultConstructible() const = 0;
  // A new record with its constructed values; null for abstract classes and
  // classes without an argument-less constructor.
  virtual std::shared_ptr<SerializableDataBase> Create() const = 0;

  void SetModuleName(std::string name) { m_ModuleName = std::move(name); }

 protected:
  ClassDeclarationBase(std::string fullName, std::type_index type) : m_FullName(std::move(fullName)), m_Type(type) {
    if (m_FullName.rfind("::", 0) == 0) m_FullName.erase(0, 2);
  }

  std::string m_FullName;
  std::string m_ModuleName;
  std::type_index m_Type;
  std::optional<std::type_index> m_BaseType;
  std::shared_ptr<const SerializableDataClassAttribute> m_Attribute;
  std::vector<SerializableDataMemberDeclaration> m_Fields;
  std::vector<SerializableDataMemberDeclaration> m_Properties;
  std::vector<std::pair<int32_t, SerializableDataUpgradeDelegate>> m_Upgrades;
};

}  // namespace Kestrix::BaseGame
