#pragma once
// Registry of replay handlers keyed by action class and handler version, filled
// from the handler classes registered with KX_ACTION_HANDLER
// (ActorActionHandleRegistration.h). The client SDK keeps two: pre-handlers
// (ActorActionHandleClassAttribute, ReplayActionPreHandleAttribute,
// ReplayActionPreHandleDelegate) and post-handlers (the same with the
// post-handler descriptor and delegate).
#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/actions/ActionChannel.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/replay/ActorActionHandleClassAttribute.h"
#include "foundation/replay/ActorActionHandleClassDeclaration.h"
#include "foundation/replay/MultiVersionHandleAttribute.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

template <class THandlerClassAttr, class THandleMethodAttr, class TDelegate>
class ActorActionHandleLibrary {
 public:
  using DeclarationList = std::vector<std::shared_ptr<const ActorActionHandleClassDeclaration>>;
  using VersionMap = OrderedMap<std::string, TDelegate>;
  using DelegateMap = OrderedMap<std::type_index, VersionMap>;

  static constexpr const char* DefaultHandleVersion = "default";

  // Throws std::invalid_argument without an action library: handlers are
  // looked up by the action classes it knows.
  explicit ActorActionHandleLibrary(std::shared_ptr<ActionLibrary> actionLibrary)
      : actionLibrary(std::move(actionLibrary)) {
    if (!this->actionLibrary) throw std::invalid_argument("ActorActionHandleLibrary needs an ActionLibrary");
  }

  void AddNamespacePrefix(std::string prefix) { NamespacePrefixList.push_back(std::move(prefix)); }
  const std::vector<std::string>& GetNamespacePrefixList() const { return NamespacePrefixList; }
  // True: handler classes are accepted in any namespace.
  bool GetDisableNamespacePrefix() const { return DisableNamespacePrefix; }
  void SetDisableNamespacePrefix(bool disable) { DisableNamespacePrefix = disable; }
  const Nullable<std::vector<ActionChannel>>& GetSpecificChannels() const { return SpecificChannels; }

  // Stores the channel filter (none = every channel) and registers the
  // handlers of every module of the program.
  void InitLibrary(Nullable<std::vector<ActionChannel>> specificChannels) {
    SpecificChannels = std::move(specificChannels);
    CreateHandleLibrary(ActorActionHandleDeclarations::Modules());
  }

  void CreateHandleLibrary(const std::vector<std::string>& modules) {
    for (const std::string& module : modules) LoadFromAssembly(module);
  }

  // The handlers registered by one module (a shared object or the program).
  void LoadFromAssembly(const std::string& module) {
    DeclarationList classes;
    for (const auto& d : ActorActionHandleDeclarations::Classes())
      if (d && d->ModuleName == module) classes.push_back(d);
    LoadFromDeclarations(classes);
  }

  // The same rules over an explicit list of handler classes, in list order.
  // Throws std::runtime_error "Can't create {0}:{1} as delegate" (nesting the
  // cause) for a marked method without the delegate's shape.
  void LoadFromDeclarations(const DeclarationList& classes) {
    for (const auto& d : classes)
      if (d) LoadHandlerClass(*d);
  }

  // The first registration for a class and version wins.
  void AddDelegate(std::type_index actionType, const std::string& handleVersion, TDelegate handleDelegate) {
    ActionHandleDelegates[actionType].Add(handleVersion, handleDelegate);
  }

  // Null when the action class has no handler at all; throws
  // std::out_of_range when it has handlers but none of that version.
  TDelegate GetDelegate(std::type_index type, const Nullable<std::string>& version) const {
    const VersionMap* versions = ActionHandleDelegates.Find(type);
    if (!versions) return nullptr;
    const TDelegate* found = version ? versions->Find(*version) : nullptr;
    if (!found)
      throw std::out_of_range("no handler of version '" + version.value_or("null") +
                              "' for action: " + detail::DemangledTypeName(type));
    return *found;
  }

  const DelegateMap& GetActionHandleDelegates() const { return ActionHandleDelegates; }

 private:
  bool AcceptsNamespace(const std::string& ns) const {
    if (DisableNamespacePrefix) return true;
    if (ns.empty()) return false;
    return std::any_of(NamespacePrefixList.begin(), NamespacePrefixList.end(),
                       [&](const std::string& prefix) { return ns.rfind(prefix, 0) == 0; });
  }

  bool AcceptsAction(std::type_index actionType) const {
    auto attribute = actionLibrary->GetActionAttributeByType(actionType);
    if (!attribute) return false;
    if (!SpecificChannels) return true;
    return std::find(SpecificChannels->begin(), SpecificChannels->end(), attribute->Channel) !=
           SpecificChannels->end();
  }

  void LoadHandlerClass(const ActorActionHandleClassDeclaration& d) {
    if (!d.IsSealed || !AcceptsNamespace(d.Namespace)) return;
    auto classAttributes = d.template GetAttributes<THandlerClassAttr>();
    if (classAttributes.empty()) return;
    std::optional<std::type_index> classActionType = classAttributes.front()->GetGameActionType();
    auto versions = d.template GetAttributes<MultiVersionHandleAttribute>();
    std::string handleVersion = versions.empty() ? DefaultHandleVersion : versions.front()->Version;

    for (const ActorActionHandleMethodDeclaration& method : d.Methods) {
      for (const THandleMethodAttr* attribute :
           ActorActionHandleClassDeclaration::Collect<THandleMethodAttr>(method.Attributes)) {
        std::optional<std::type_index> actionType = attribute->GetGameActionType();
        if (!actionType) actionType = classActionType;
        if (!actionType || !AcceptsAction(*actionType)) continue;
        AddDelegate(*actionType, handleVersion, BindDelegate(d, method));
      }
    }
  }

  static TDelegate BindDelegate(const ActorActionHandleClassDeclaration& d,
                                const ActorActionHandleMethodDeclaration& method) {
    for (const std::any& candidate : method.Delegates)
      if (const TDelegate* bound = std::any_cast<TDelegate>(&candidate)) return *bound;
    try {
      throw std::invalid_argument("the method does not have the shape " + detail::DemangledTypeName(typeid(TDelegate)));
    } catch (...) {
      std::throw_with_nested(std::runtime_error("Can't create " + d.FullName + ":" + method.Signature + " as delegate"));
    }
  }

  std::shared_ptr<ActionLibrary> actionLibrary;
  std::vector<std::string> NamespacePrefixList;
  bool DisableNamespacePrefix = false;
  Nullable<std::vector<ActionChannel>> SpecificChannels;
  DelegateMap ActionHandleDelegates;
};

}  // namespace Kestrix::BaseGame
