#pragma once
// The process-wide registry of action classes and their descriptors, built
// from the record declarations of the program (each KX_RECORD whose class
// derives from BaseAction and carries an ActionAttribute, its own or inherited).
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionChannel.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

class ClassDeclarationBase;

class ActionLibrary {
 public:
  using AttributePtr = std::shared_ptr<const ActionAttribute>;

  // Builds a registry and publishes it as Instance in one atomic exchange.
  // A none channel filter takes every channel.
  static std::shared_ptr<ActionLibrary> CreateInsance(Nullable<std::vector<ActionChannel>> specificChannels,
                                                      const std::vector<std::type_index>& additionalTypes);
  // Null until the first CreateInsance.
  static std::shared_ptr<ActionLibrary> Instance();

  ActionLibrary(Nullable<std::vector<ActionChannel>> specificChannels,
                const std::vector<std::type_index>& additionalTypes);

  // Null for a none class and for a class that is not registered.
  AttributePtr GetActionAttributeByType(std::optional<std::type_index> actionType) const;

  // Action class -> descriptor, in declaration order.
  const OrderedMap<std::type_index, AttributePtr>& ActionMap() const { return m_ActionMap; }
  // Action name -> descriptor; none until ResolveAlterActionMap.
  const Nullable<OrderedMap<std::string, AttributePtr>>& AlterActionMap() const { return m_AlterActionMap; }
  void ResolveAlterActionMap();

  // Scans the declarations of one more module (a shared object or the program,
  // by file name) into ActionMap; a module already scanned is skipped.
  void LoadAssembly(const std::string& moduleName);

  const Nullable<std::vector<ActionChannel>>& SpecificChannels() const { return m_SpecificChannels; }
  std::type_index ActionBaseType() const { return m_ActionBaseType; }

 private:
  using DeclarationPtr = std::shared_ptr<const ClassDeclarationBase>;

  void ScanModule(const std::string& moduleName, OrderedMap<std::type_index, AttributePtr>& map);
  bool IsAction(const ClassDeclarationBase& declaration) const;
  AttributePtr FindActionAttribute(const ClassDeclarationBase& declaration) const;
  bool AcceptsChannel(ActionChannel channel) const;

  Nullable<std::vector<ActionChannel>> m_SpecificChannels;
  std::type_index m_ActionBaseType;
  OrderedMap<std::type_index, AttributePtr> m_ActionMap;
  Nullable<OrderedMap<std::string, AttributePtr>> m_AlterActionMap;
  std::unordered_set<std::string> m_ScannedModules;
  std::vector<DeclarationPtr> m_Declarations;
  std::unordered_map<std::type_index, DeclarationPtr> m_DeclarationByType;

  static std::atomic<std::shared_ptr<ActionLibrary>> s_Instance;
};

}  // namespace Kestrix::BaseGame
