#pragma once
// What a KX_ACTION_HANDLER registration declares about one handler class:
// its full name, whether it is sealed, its class descriptors and its public
// static methods with their method descriptors. The handler registries are
// built from these (see ActorActionHandleRegistration.h).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"
#include "foundation/replay/ReplayActionPostHandleDelegate.h"
#include "foundation/replay/ReplayActionPreHandleDelegate.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

struct ActorActionHandleMethodDeclaration {
  std::string Name;
  // Return type, name and parameters, for error texts.
  std::string Signature;
  // Method descriptors in declaration order.
  std::vector<std::any> Attributes;
  // The method bound to every handler shape it fits.
  std::vector<std::any> Delegates;
};

struct ActorActionHandleClassDeclaration {
  // "Ns::Sub::Name" of the C++ class.
  std::string FullName;
  // FullName before the last "::"; empty for a class at global scope.
  std::string Namespace;
  // A final class; C++ has no static classes, so handler classes are final.
  bool IsSealed = false;
  // The shared object (or program) the registration was compiled into.
  std::string ModuleName;
  // Class descriptors in declaration order.
  std::vector<std::any> Attributes;
  // Public static methods in declaration order.
  std::vector<ActorActionHandleMethodDeclaration> Methods;

  template <class A>
  std::vector<const A*> GetAttributes() const {
    return Collect<A>(Attributes);
  }
  template <class A>
  static std::vector<const A*> Collect(const std::vector<std::any>& attributes) {
    std::vector<const A*> found;
    for (const std::any& a : attributes)
      if (const A* typed = std::any_cast<A>(&a)) found.push_back(typed);
    return found;
  }
};

namespace detail {

std::string DemangledTypeName(const std::type_info& type);
std::string DemangledTypeName(std::type_index type);
// "R (*)(A)" of a function pointer type becomes "R name(A)".
std::string HandlerSignature(const std::type_info& functionPointerType, const std::string& name);
std::string HandlerModuleOf(const void* address);

// Wraps F in every handler shape it can be called as. A pre-handler that
// returns nothing answers null, as a handler without a result does.
template <auto F>
std::vector<std::any> BindHandlerDelegates() {
  using Fn = decltype(F);
  std::vector<std::any> delegates;
  if constexpr (std::is_invocable_v<Fn, BaseHandlerContext&, ReplayAction&>) {
    using R = std::invoke_result_t<Fn, BaseHandlerContext&, ReplayAction&>;
    if constexpr (std::is_void_v<R>) {
      delegates.emplace_back(ReplayActionPreHandleDelegate(
          +[](BaseHandlerContext& c, ReplayAction& a) -> std::shared_ptr<SerializableDataBase> {
            F(c, a);
            return nullptr;
          }));
    } else if constexpr (std::is_convertible_v<R, std::shared_ptr<SerializableDataBase>>) {
      delegates.emplace_back(ReplayActionPreHandleDelegate(
          +[](BaseHandlerContext& c, ReplayAction& a) -> std::shared_ptr<SerializableDataBase> { return F(c, a); }));
    }
  }
  if constexpr (std::is_invocable_v<Fn, BaseHandlerContext&, ReplayAction&,
                                    const std::shared_ptr<SerializableDataBase>&>) {
    delegates.emplace_back(ReplayActionPostHandleDelegate(
        +[](BaseHandlerContext& c, ReplayAction& a, const std::shared_ptr<SerializableDataBase>& r) { F(c, a, r); }));
  }
  return delegates;
}

}  // namespace detail

// Fills the declaration of handler class T ("h" in a KX_ACTION_HANDLER body).
template <class T>
class ActorActionHandleClassBuilder {
 public:
  explicit ActorActionHandleClassBuilder(ActorActionHandleClassDeclaration& declaration) : m_Declaration(declaration) {}

  // A class descriptor: ActorActionHandleClassAttribute, MultiVersionHandleAttribute.
  template <class A>
  ActorActionHandleClassBuilder& Attribute(const A& attribute) {
    m_Declaration.Attributes.emplace_back(attribute);
    return *this;
  }

  // A public static method with its method descriptors
  // (ReplayActionPreHandleAttribute, ReplayActionPostHandleAttribute).
  template <auto F, class... A>
  ActorActionHandleClassBuilder& Method(const char* name, const A&... attributes) {
    using Fn = decltype(F);
    static_assert(std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>,
                  "handlers are public static functions of the handler class");
    ActorActionHandleMethodDeclaration method;
    method.Name = name;
    method.Signature = detail::HandlerSignature(typeid(Fn), name);
    (method.Attributes.emplace_back(attributes), ...);
    method.Delegates = detail::BindHandlerDelegates<F>();
    m_Declaration.Methods.push_back(std::move(method));
    return *this;
  }

 private:
  ActorActionHandleClassDeclaration& m_Declaration;
};

namespace detail {

template <class T>
std::shared_ptr<ActorActionHandleClassDeclaration> NewHandlerClassDeclaration() {
  auto d = std::make_shared<ActorActionHandleClassDeclaration>();
  d->FullName = DemangledTypeName(typeid(T));
  size_t pos = d->FullName.rfind("::");
  d->Namespace = pos == std::string::npos ? std::string() : d->FullName.substr(0, pos);
  d->IsSealed = std::is_final_v<T>;
  return d;
}

}  // namespace detail

// A declaration of T filled by declare, outside the process-wide list.
template <class T, class Fn>
std::shared_ptr<const ActorActionHandleClassDeclaration> MakeActorActionHandleClassDeclaration(Fn&& declare) {
  auto d = detail::NewHandlerClassDeclaration<T>();
  ActorActionHandleClassBuilder<T> builder(*d);
  declare(builder);
  d->ModuleName = detail::HandlerModuleOf(reinterpret_cast<const void*>(&detail::NewHandlerClassDeclaration<T>));
  return d;
}

// The process-wide list of handler classes; every KX_ACTION_HANDLER adds one
// at load time. Built on first use, so a body may use anything of the program.
class ActorActionHandleDeclarations {
 public:
  using Factory = std::function<std::shared_ptr<const ActorActionHandleClassDeclaration>()>;

  static void AddClass(Factory factory);
  // In registration order.
  static std::vector<std::shared_ptr<const ActorActionHandleClassDeclaration>> Classes();
  // The modules that registered handler classes, in the order of their first one.
  static std::vector<std::string> Modules();
};

template <class T>
struct ActorActionHandleRegistrar {
  explicit ActorActionHandleRegistrar(void (*declare)(ActorActionHandleClassBuilder<T>&)) {
    ActorActionHandleDeclarations::AddClass([declare]() -> std::shared_ptr<const ActorActionHandleClassDeclaration> {
      auto d = detail::NewHandlerClassDeclaration<T>();
      ActorActionHandleClassBuilder<T> builder(*d);
      declare(builder);
      // The registration's own module: declare is local to its translation unit.
      d->ModuleName = detail::HandlerModuleOf(reinterpret_cast<const void*>(declare));
      return d;
    });
  }
};

}  // namespace Kestrix::BaseGame
