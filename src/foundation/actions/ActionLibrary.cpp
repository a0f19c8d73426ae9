/*
 * Builds and serves the map from action class to descriptor. The constructor indexes the
 * declarations by type, then scans them module by module, keeping classes that trace back to
 * BaseAction, have a descriptor and pass the channel filter. LoadAssembly adds a later module to
 * the same map, and ResolveAlterActionMap derives a lookup by name from it. Both change the object
 * without a lock, so they must not overlap with readers.
 */
#include "foundation/actions/ActionLibrary.h"

#include <algorithm>

#include "foundation/actions/BaseAction.h"
#include "foundation/records/SerializableDataDeclarations.h"

namespace Kestrix::BaseGame {

// Replacing the instance does not invalidate the old one for callers that still hold its
// shared_ptr.
std::atomic<std::shared_ptr<ActionLibrary>> ActionLibrary::s_Instance;

// The library is complete before it is published, so Instance does not expose a half-built map. If
// construction throws, the previous instance stays.
std::shared_ptr<ActionLibrary> ActionLibrary::CreateInsance(Nullable<std::vector<ActionChannel>> specificChannels,
                                                           const std::vector<std::type_index>& additionalTypes) {
  auto library = std::make_shared<ActionLibrary>(std::move(specificChannels), additionalTypes);
  s_Instance.exchange(library);
  return library;
}

std::shared_ptr<ActionLibrary> ActionLibrary::Instance() { return s_Instance.load(); }

ActionLibrary::ActionLibrary(Nullable<std::vector<ActionChannel>> specificChannels,
                             const std::vector<std::type_index>& additionalTypes)
    : m_SpecificChannels(std::move(specificChannels)), m_ActionBaseType(typeid(BaseAction)) {
  m_Declarations = SerializableDataDeclarations::Classes();
  // The type index must be filled before scanning, because IsAction and FindActionAttribute look
  // up base classes in it. emplace keeps the first declaration of a type.
  for (const auto& d : m_Declarations) m_DeclarationByType.emplace(d->Type(), d);

  // Modules in the order their first declaration was loaded, then the modules
  // of the extra types; each is scanned once.
  OrderedMap<std::type_index, AttributePtr> map;
  for (const auto& d : m_Declarations)
    if (!m_ScannedModules.count(d->ModuleName())) ScanModule(d->ModuleName(), map);
  for (const auto& type : additionalTypes) {
    auto it = m_DeclarationByType.find(type);
    if (it != m_DeclarationByType.end() && !m_ScannedModules.count(it->second->ModuleName()))
      ScanModule(it->second->ModuleName(), map);
  }
  m_ActionMap = std::move(map);
}

// Load the shared object first: a module is marked as scanned even if it has no declarations yet,
// and later calls for it return at once. Call ResolveAlterActionMap again afterwards to bring new
// actions into the name map.
void ActionLibrary::LoadAssembly(const std::string& moduleName) {
  if (m_ScannedModules.count(moduleName)) return;
  // Declarations of a library loaded since construction join the lookup table.
  m_Declarations = SerializableDataDeclarations::Classes();
  for (const auto& d : m_Declarations) m_DeclarationByType.emplace(d->Type(), d);
  ScanModule(moduleName, m_ActionMap);
}

// The constructor passes a local map and LoadAssembly passes m_ActionMap. Classes without a
// descriptor or on a filtered channel are skipped silently.
void ActionLibrary::ScanModule(const std::string& moduleName, OrderedMap<std::type_index, AttributePtr>& map) {
  m_ScannedModules.insert(moduleName);
  for (const auto& d : m_Declarations) {
    if (d->ModuleName() != moduleName || !IsAction(*d)) continue;
    AttributePtr attribute = FindActionAttribute(*d);
    if (attribute && AcceptsChannel(attribute->Channel)) map.Set(d->Type(), attribute);
  }
}

// Walks from the class up its declared bases. An undeclared class in between ends the walk with
// false, even if the C++ type does derive from BaseAction.
bool ActionLibrary::IsAction(const ClassDeclarationBase& declaration) const {
  std::optional<std::type_index> type = declaration.Type();
  // Bounded by the number of declarations, so a malformed base chain cannot loop.
  for (size_t steps = 0; type && steps <= m_Declarations.size(); ++steps) {
    // Tested before the lookup, so BaseAction itself needs no declaration.
    if (*type == m_ActionBaseType) return true;
    auto it = m_DeclarationByType.find(*type);
    if (it == m_DeclarationByType.end()) return false;
    type = it->second->BaseType();
  }
  return false;
}

// The class's own descriptor wins; otherwise the nearest declared ancestor with an inheritable one
// supplies it. A plain SerializableDataClassAttribute fails the cast and does not stop the search.
ActionLibrary::AttributePtr ActionLibrary::FindActionAttribute(const ClassDeclarationBase& declaration) const {
  if (auto own = std::dynamic_pointer_cast<const ActionAttribute>(declaration.Attribute())) return own;
  std::optional<std::type_index> type = declaration.BaseType();
  for (size_t steps = 0; type && steps <= m_Declarations.size(); ++steps) {
    auto it = m_DeclarationByType.find(*type);
    if (it == m_DeclarationByType.end()) return nullptr;
    auto inherited = std::dynamic_pointer_cast<const ActionAttribute>(it->second->Attribute());
    if (inherited && inherited->Inherited()) return inherited;
    type = it->second->BaseType();
  }
  return nullptr;
}

// None takes every channel, but an empty list takes none. Comparison is by value, so a filter of
// OrderPlayer also admits PlayerAsyncReplay.
bool ActionLibrary::AcceptsChannel(ActionChannel channel) const {
  if (!m_SpecificChannels) return true;
  return std::find(m_SpecificChannels->begin(), m_SpecificChannels->end(), channel) != m_SpecificChannels->end();
}

// Looks up the exact class without walking its bases; inherited descriptors were already resolved
// during the scan.
ActionLibrary::AttributePtr ActionLibrary::GetActionAttributeByType(std::optional<std::type_index> actionType) const {
  if (!actionType) return nullptr;
  const AttributePtr* found = m_ActionMap.Find(*actionType);
  return found ? *found : nullptr;
}

// Rebuilds the name map from scratch, so later additions to the action map appear only after
// another call.
void ActionLibrary::ResolveAlterActionMap() {
  OrderedMap<std::string, AttributePtr> map;
  for (const auto& [type, attribute] : m_ActionMap) {
    std::string name = attribute->ClassName().value_or("");
    // An unnamed descriptor takes the name of the class being mapped, not of the ancestor it came
    // from. SaveCheckPoint, for example, gives no name and is entered under its short name.
    if (name.empty()) {
      auto it = m_DeclarationByType.find(type);
      if (it != m_DeclarationByType.end()) name = it->second->ShortName();
    }
    if (!name.empty()) map.Set(name, attribute);
  }
  m_AlterActionMap = std::move(map);
}

}  // namespace Kestrix::BaseGame
