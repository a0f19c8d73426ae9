/*
 * Passes the enumerators of E, one chained call each, to the type-independent member list of the
 * base.
 */
#pragma once
// The builder a KX_ENUM body fills ("e").
#include <type_traits>

#include "foundation/records/EnumDeclarationBase.h"

namespace Kestrix::BaseGame {

template <class E>
class EnumDeclaration final : public EnumDeclarationBase {
  static_assert(std::is_enum_v<E>, "KX_ENUM needs an enumeration type");

 public:
  explicit EnumDeclaration(std::string fullName) : EnumDeclarationBase(std::move(fullName), typeid(E)) {}

  EnumDeclaration& Flags(bool flags) {
    SetFlags(flags);
    return *this;
  }
  EnumDeclaration& Member(std::string name, E value) {
    // Held as 32 bits, so 0xFFFFFFFF becomes -1. Add members in ascending signed order, as
    // FindName halves over them.
    AddMember(std::move(name), static_cast<int32_t>(value));
    return *this;
  }
};

}  // namespace Kestrix::BaseGame
