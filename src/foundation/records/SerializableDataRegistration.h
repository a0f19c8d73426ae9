/*
 * Turns a braced block at global scope into the body of a declaration function for one record
 * class or enumeration. Each block gets its own uniquely numbered namespace, holding the alias
 * Self, the function Declare and a constant registrar constructed with the type's spelled name and
 * Declare's address. The member macros work only inside a record block, because they expand to
 * calls on its parameter c and name members through Self.
 */
#pragma once
// Declaring record classes and enumerations. Use at global scope of a .cpp:
//
//   KX_RECORD(Ns::MyRecord) {
//     c.Base<Ns::MyBase>();
//     c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("MyRecord"));
//     KX_FIELD("key", member);
//     KX_PROPERTY("other", otherMember);
//   }
//   KX_ENUM(Ns::MyEnum) { e.Member("A", Ns::MyEnum::A); }
//
// Each class declares only its own members; the registry adds the inherited ones.
#include "foundation/records/ClassDeclaration.h"
#include "foundation/records/EnumDeclaration.h"
#include "foundation/records/SerializableDataClassAttribute.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/records/SerializableDataFieldAttribute.h"

// Pasting with ## suppresses expansion of its operands, so the extra level lets __COUNTER__ become
// a number first. With counter 7 the result is kxRecordDeclaration_7; pasted directly, every block
// would get the same name ending in __COUNTER__.
#define KX_DETAIL_CAT2(a, b) a##b
#define KX_DETAIL_CAT(a, b) KX_DETAIL_CAT2(a, b)

#define KX_RECORD(T) KX_DETAIL_RECORD(T, KX_DETAIL_CAT(kxRecordDeclaration_, __COUNTER__))
// NS arrives as a parameter so that one counter value serves both the namespace and the closing
// definition. The expansion ends at a function header, which the caller's braces complete.
#define KX_DETAIL_RECORD(T, NS)                                                           \
  namespace {                                                                             \
  namespace NS {                                                                          \
  using Self = T;                                                                         \
  void Declare(::Kestrix::BaseGame::ClassDeclaration<Self>& c);                           \
  const ::Kestrix::BaseGame::RecordRegistrar<Self> kRegistrar(#T, &Declare);              \
  }                                                                                       \
  }                                                                                       \
  void NS::Declare([[maybe_unused]] ::Kestrix::BaseGame::ClassDeclaration<Self>& c)

#define KX_ENUM(E) KX_DETAIL_ENUM(E, KX_DETAIL_CAT(kxEnumDeclaration_, __COUNTER__))
// The parameter is e here, so the member macros, which use c, do not compile in an enumeration
// block.
#define KX_DETAIL_ENUM(E, NS)                                                             \
  namespace {                                                                             \
  namespace NS {                                                                          \
  using Self = E;                                                                         \
  void Declare(::Kestrix::BaseGame::EnumDeclaration<Self>& e);                            \
  const ::Kestrix::BaseGame::EnumRegistrar<Self> kRegistrar(#E, &Declare);                \
  }                                                                                       \
  }                                                                                       \
  void NS::Declare([[maybe_unused]] ::Kestrix::BaseGame::EnumDeclaration<Self>& e)

#define KX_FIELD(key, m) c.Field(::Kestrix::BaseGame::SerializableDataFieldAttribute(key), #m, &Self::m)
#define KX_PROPERTY(key, m) c.Property(::Kestrix::BaseGame::SerializableDataFieldAttribute(key), #m, &Self::m)
// Takes a ready-built attribute instead of a key. Commas in it must sit inside parentheses, since
// braces do not protect a macro argument.
#define KX_FIELD_ATTR(attr, m) c.Field(attr, #m, &Self::m)
#define KX_PROPERTY_ATTR(attr, m) c.Property(attr, #m, &Self::m)
#define KX_FIELD_INTKEYED(key, m) \
  c.FieldIntKeyed(::Kestrix::BaseGame::SerializableDataFieldAttribute(key), #m, &Self::m)
#define KX_PROPERTY_INTKEYED(key, m) \
  c.PropertyIntKeyed(::Kestrix::BaseGame::SerializableDataFieldAttribute(key), #m, &Self::m)
