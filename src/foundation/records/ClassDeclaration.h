/*
 * Turns the chained calls of a record body into the type-independent data held by
 * ClassDeclarationBase. A member call passes its pointer to MakeMember, which works out at compile
 * time the member's shape, element kind, accessor and store, and the result is appended to the
 * fields or the properties in call order. Base and Attribute each fill one slot, so a later call
 * replaces the earlier one. The calls only collect data; records come into being in Create.
 */
#pragma once
// The builder a KX_RECORD body fills ("c"): base class, class descriptor,
// own members in declaration order, upgrade functions.
#include <memory>
#include <type_traits>

#include "foundation/records/ClassDeclarationBase.h"
#include "foundation/records/RecordBlockPool.h"
#include "foundation/records/SerializableDataMemberTraits.h"

namespace Kestrix::BaseGame {

template <class T>
class ClassDeclaration final : public ClassDeclarationBase {
  static_assert(std::is_base_of_v<SerializableDataBase, T>, "record classes derive from SerializableDataBase");

 public:
  explicit ClassDeclaration(std::string fullName) : ClassDeclarationBase(std::move(fullName), typeid(T)) {}

  // The nearest declared record base.
  template <class B>
  ClassDeclaration& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base of the class");
    static_assert(std::is_base_of_v<SerializableDataBase, B>, "Base<B>: B must be a record class");
    m_BaseType = std::type_index(typeid(B));
    return *this;
  }

  template <class A>
  ClassDeclaration& Attribute(const A& attribute) {
    static_assert(std::is_base_of_v<SerializableDataClassAttribute, A>, "not a class descriptor");
    // Copied as its own type A, so what a derived descriptor adds is kept behind the base pointer.
    m_Attribute = std::make_shared<A>(attribute);
    return *this;
  }

  template <class A, class C, class M>
  ClassDeclaration& Field(const A& attribute, const char* memberName, M C::*member) {
    // C is deduced from the pointer and may be a base of T: naming an inherited member as &T::x
    // gives a pointer into the base that declares it.
    m_Fields.push_back(MakeMember<false>(attribute, memberName, member));
    return *this;
  }
  template <class A, class C, class M>
  ClassDeclaration& Property(const A& attribute, const char* memberName, M C::*member) {
    m_Properties.push_back(MakeMember<false>(attribute, memberName, member));
    // MakeMember does not know which list its result goes to, so the mark is set on the entry just
    // appended.
    m_Properties.back().isProperty = true;
    return *this;
  }
  // Maps keyed by 32-bit integers, written as objects with decimal keys.
  template <class A, class C, class M>
  ClassDeclaration& FieldIntKeyed(const A& attribute, const char* memberName, M C::*member) {
    m_Fields.push_back(MakeMember<true>(attribute, memberName, member));
    return *this;
  }
  template <class A, class C, class M>
  ClassDeclaration& PropertyIntKeyed(const A& attribute, const char* memberName, M C::*member) {
    m_Properties.push_back(MakeMember<true>(attribute, memberName, member));
    m_Properties.back().isProperty = true;
    return *this;
  }

  ClassDeclaration& Upgrade(int32_t fromVersion, SerializableDataUpgradeDelegate fn) {
    // Appended, not keyed by version: several functions for one fromVersion are all kept, in call
    // order.
    m_Upgrades.emplace_back(fromVersion, std::move(fn));
    return *this;
  }

  bool IsAbstract() const override { return std::is_abstract_v<T>; }
  bool IsDefaultConstructible() const override { return std::is_default_constructible_v<T>; }
  std::shared_ptr<SerializableDataBase> Create() const override {
    // The test must be at compile time, since allocate_shared would not compile for a class that
    // cannot be constructed this way. The record and its reference counts share one block, so it
    // is their joint size that decides whether the pool serves it: above 512 bytes it does not.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      return std::allocate_shared<T>(RecordAllocator<T>());
    else
      return nullptr;
  }

 private:
  template <bool IntKeyed, class A, class C, class M>
  static SerializableDataMemberDeclaration MakeMember(const A& attribute, const char* memberName, M C::*member) {
    static_assert(std::is_base_of_v<SerializableDataFieldAttribute, A>, "not a member descriptor");
    static_assert(std::is_base_of_v<C, T>, "member of another class");
    // A pointer to a member function also matches M C::*, with M a function type, and is turned
    // away here.
    static_assert(!std::is_function_v<M>, "members are data members");
    SerializableDataMemberDeclaration d;
    d.attribute = std::make_shared<A>(attribute);
    d.memberName = memberName;
    if constexpr (IntKeyed) {
      static_assert(detail::IsIntKeyedMap<M>::value, "integer-keyed members are Nullable<OrderedMap<int32_t, X>>");
      using X = typename detail::IsIntKeyedMap<M>::Element;
      d.shape = SerializableDataFieldCollectionType::Hash;
      d.intKeyed = true;
      d.kind = detail::ElementTraits<X>::kKind;
      d.elementType = detail::ElementTraits<X>::Type();
      // Accessor and store are built from the same member pointer and must agree on key and
      // element type: the text reader empties a member through the one and puts values through the
      // other.
      d.accessor = std::make_shared<detail::HashAccessor<C, int32_t, X>>(member);
      d.store = detail::MakeMemberStore<C, M, true>(member);
    } else {
      using Shape = detail::MemberShape<M>;
      using X = typename Shape::Element;
      d.shape = Shape::kShape;
      d.kind = detail::ElementTraits<X>::kKind;
      d.elementType = detail::ElementTraits<X>::Type();
      // Lists and maps are reached by their element type X, a single value by the whole member
      // type M. Maps in this branch have text keys.
      if constexpr (Shape::kShape == SerializableDataFieldCollectionType::Array)
        d.accessor = std::make_shared<detail::ArrayAccessor<C, X>>(member);
      else if constexpr (Shape::kShape == SerializableDataFieldCollectionType::Hash)
        d.accessor = std::make_shared<detail::HashAccessor<C, std::string, X>>(member);
      else
        d.accessor = std::make_shared<detail::SingleAccessor<C, M>>(member);
      d.store = detail::MakeMemberStore<C, M, false>(member);
    }
    return d;
  }
};

}  // namespace Kestrix::BaseGame
