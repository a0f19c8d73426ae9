#pragma once
// Declaring members for the plain member mapping.
//
// Record classes need nothing: each record member is also a plain member under
// its C++ name. A member that only the plain mapping carries is added inside
// the KX_RECORD body:
//   KX_PLAIN("JsonObject", JsonObject);
// Classes that exist only in the plain mapping derive from SerializableDataBase
// and are declared at global scope of a .cpp:
//   KX_PLAIN_CLASS(Ns::Index) {
//     KX_PLAIN("version", ConfigFormatVersion);
//     KX_PLAIN("game", Game);
//   }
// Member types are those of records (Nullable texts, lists and maps of text
// keys, shared_ptr records or plain classes, numbers, enumerations) and
// std::shared_ptr<engine::json::JsonValue> for a JSON object kept as it is.
#include <type_traits>

#include "foundation/records/ClassDeclaration.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/records/SerializableDataMemberTraits.h"

namespace Kestrix::BaseGame {

template <class C, class M>
PlainMember MakePlainMember(const char* name, const char* memberName, M C::*member) {
  static_assert(std::is_base_of_v<SerializableDataBase, C>, "plain classes derive from SerializableDataBase");
  PlainMember m;
  m.name = name;
  m.memberName = memberName;
  if constexpr (std::is_same_v<M, std::shared_ptr<engine::json::JsonValue>>) {
    m.codec = std::make_shared<PlainJsonObjectCodec<C>>(member);
  } else {
    using Shape = detail::MemberShape<M>;
    using X = typename Shape::Element;
    static_assert(detail::ElementTraits<X>::kKind != SerializableDataElementKind::Unsupported &&
                      Shape::kShape != SerializableDataFieldCollectionType::None,
                  "member type not supported by the plain mapping");
    PlainMemberShape s;
    s.shape = Shape::kShape;
    s.kind = detail::ElementTraits<X>::kKind;
    s.elementType = detail::ElementTraits<X>::Type();
    if constexpr (Shape::kShape == SerializableDataFieldCollectionType::Array)
      s.accessor = std::make_shared<detail::ArrayAccessor<C, X>>(member);
    else if constexpr (Shape::kShape == SerializableDataFieldCollectionType::Hash)
      s.accessor = std::make_shared<detail::HashAccessor<C, std::string, X>>(member);
    else
      s.accessor = std::make_shared<detail::SingleAccessor<C, M>>(member);
    m.codec = MakeAccessorCodec(std::move(s));
  }
  return m;
}

// The builder a KX_PLAIN_CLASS body fills ("c").
template <class T>
class PlainClassDeclaration {
  static_assert(std::is_base_of_v<SerializableDataBase, T>, "plain classes derive from SerializableDataBase");

 public:
  explicit PlainClassDeclaration(const char* fullName) {
    std::string full = fullName;
    size_t pos = full.rfind("::");
    m_Class.name = pos == std::string::npos ? full : full.substr(pos + 2);
    m_Class.type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      m_Class.create = [] { return std::static_pointer_cast<SerializableDataBase>(std::make_shared<T>()); };
  }
  void Add(PlainMember member) { m_Class.members.push_back(std::move(member)); }
  PlainClass Take() { return std::move(m_Class); }

 private:
  PlainClass m_Class;
};

template <class T, class C, class M>
void DeclarePlainMember(ClassDeclaration<T>&, const char* name, const char* memberName, M C::*member) {
  PlainJsonMapping::AddRecordMember(typeid(T), MakePlainMember<C, M>(name, memberName, member));
}
template <class T, class C, class M>
void DeclarePlainMember(PlainClassDeclaration<T>& c, const char* name, const char* memberName, M C::*member) {
  c.Add(MakePlainMember<C, M>(name, memberName, member));
}

template <class T>
struct PlainClassRegistrar {
  PlainClassRegistrar(const char* fullName, void (*declare)(PlainClassDeclaration<T>&)) {
    PlainJsonMapping::AddPlainClass([fullName, declare] {
      PlainClassDeclaration<T> d(fullName);
      declare(d);
      return d.Take();
    });
  }
};

}  // namespace Kestrix::BaseGame

#define KX_PLAIN(name, m) ::Kestrix::BaseGame::DeclarePlainMember(c, name, #m, &Self::m)

#define KX_PLAIN_CLASS(T) KX_DETAIL_PLAIN_CLASS(T, KX_DETAIL_PLAIN_CAT(kxPlainDeclaration_, __COUNTER__))
#define KX_DETAIL_PLAIN_CAT2(a, b) a##b
#define KX_DETAIL_PLAIN_CAT(a, b) KX_DETAIL_PLAIN_CAT2(a, b)
#define KX_DETAIL_PLAIN_CLASS(T, NS)                                                 \
  namespace {                                                                        \
  namespace NS {                                                                     \
  using Self = T;                                                                    \
  void Declare(::Kestrix::BaseGame::PlainClassDeclaration<Self>& c);                 \
  const ::Kestrix::BaseGame::PlainClassRegistrar<Self> kRegistrar(#T, &Declare);     \
  }                                                                                  \
  }                                                                                  \
  void NS::Declare([[maybe_unused]] ::Kestrix::BaseGame::PlainClassDeclaration<Self>& c)

namespace Kestrix::BaseGame {

// One JSON value mapped to a C++ type as a member of that type would be.
template <class M>
M PlainValueFromTree(const engine::json::JsonValue& value, const PlainJsonSettings& settings) {
  struct Holder : SerializableDataBase {
    M value{};
  };
  static const PlainMember member = MakePlainMember<Holder, M>("value", "value", &Holder::value);
  Holder holder;
  PlainJsonContext context(settings);
  member.codec->Read(holder, value, context);
  return std::move(holder.value);
}

}  // namespace Kestrix::BaseGame
