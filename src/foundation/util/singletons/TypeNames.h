#pragma once
// Names of C++ types as the game writes them in object names and log lines:
// namespaces joined by '.', like "Framework.Utils.RoutineHelper".
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Framework::Utils {

class TypeNames {
 public:
  // "Ns.Inner.Name"; template arguments are kept as the compiler spells them.
  static std::string FullName(std::type_index type);
  // The name without its namespaces or enclosing classes.
  static std::string ShortName(std::type_index type);

  template <class T>
  static std::string FullName() {
    return FullName(typeid(T));
  }
  template <class T>
  static std::string ShortName() {
    return ShortName(typeid(T));
  }
};

}  // namespace Framework::Utils
