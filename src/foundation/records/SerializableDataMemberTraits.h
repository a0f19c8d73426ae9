/*
 * Turns a record member of known C++ type into untyped operations that the registry can store.
 * ElementTraits converts one element to and from a value or a view, and MemberShape decides
 * whether the member is a single element, a list or a map. The accessors join the two behind
 * virtual calls, while MakeMemberStore packs the same work into plain functions and the bytes of
 * the member pointer. In lists and maps an element is converted before the container is touched,
 * so a refused value leaves the member unchanged.
 */
#pragma once
// Compile-time mapping from a member's C++ type to its shape and element kind,
// and the generic accessors built from it. Used by ClassDeclaration.
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/records/SerializableDataElementKind.h"
#include "foundation/records/SerializableDataFieldCollectionType.h"
#include "foundation/records/SerializableDataMemberAccessor.h"
#include "foundation/records/SerializableDataMemberStore.h"

namespace Kestrix::BaseGame::detail {

using AccessResult = SerializableDataMemberAccessor::Result;
using ValueView = SerializableDataValueView;

// Out-of-range values become 0, not the nearest limit: 2147483648 gives 0, while 2147483647 and
// -2147483648 pass unchanged.
inline int64_t ClampToInt32(int64_t v) {
  return v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max() ? 0 : v;
}

// Unsupported unless specialised below.
template <class X, class = void>
struct ElementTraits {
  // Lets a class with such a member still compile and register: the member reads as none and
  // refuses every write with WrongType.
  static constexpr SerializableDataElementKind kKind = SerializableDataElementKind::Unsupported;
  static std::type_index Type() { return typeid(X); }
  static SerializableDataValue ToValue(const X&) { return {}; }
  static AccessResult FromValue(X&, SerializableDataValue&&, bool) { return AccessResult::WrongType; }
  static ValueView ToView(const X&) { return {}; }
  static AccessResult FromView(X&, const ValueView&, bool) { return AccessResult::WrongType; }
};

// A none value reads as the member's zero, but a list or map of numbers,
// booleans or enumerations refuses it.
template <class X>
std::optional<AccessResult> FromNone(X& out, bool none, bool inCollection) {
  // An empty optional means the value is not none and the caller must go on to convert it;
  // otherwise the optional holds the final result. For an int, none gives 0 in a single member and
  // NoneNotAllowed in a list.
  if (!none) return std::nullopt;
  if (inCollection) return AccessResult::NoneNotAllowed;
  out = X{};
  return AccessResult::Ok;
}
// The owning form, where the variant's monostate stands for none.
template <class X>
std::optional<AccessResult> FromNone(X& out, const SerializableDataValue& v, bool inCollection) {
  return FromNone(out, std::holds_alternative<std::monostate>(v), inCollection);
}

// Integer-like elements: int, long, byte and enumerations.
template <class X, SerializableDataElementKind K>
struct IntegerElement {
  // Values carry integers as int64_t, so int, long, byte and enumerations share this code and
  // differ just in the range check made by Store.
  static constexpr SerializableDataElementKind kKind = K;
  static std::type_index Type() { return typeid(X); }
  static SerializableDataValue ToValue(const X& v) { return static_cast<int64_t>(v); }
  static AccessResult FromValue(X& out, SerializableDataValue&& v, bool inCollection) {
    if (auto none = FromNone(out, v, inCollection)) return *none;
    const int64_t* i = std::get_if<int64_t>(&v);
    // No conversion between kinds takes place: a double such as 3.0 offered to an int member is
    // WrongType, and out keeps its old value.
    if (!i) return AccessResult::WrongType;
    Store(out, *i);
    return AccessResult::Ok;
  }
  static ValueView ToView(const X& v) { return ValueView::Integer(static_cast<int64_t>(v)); }
  static AccessResult FromView(X& out, const ValueView& v, bool inCollection) {
    if (auto none = FromNone(out, v.IsNone(), inCollection)) return *none;
    if (v.kind != ValueView::Kind::Integer) return AccessResult::WrongType;
    Store(out, v.integer);
    return AccessResult::Ok;
  }
  // Fits n to the element. A byte given 256 or -1 becomes 0, an int or enumeration given
  // 3000000000 becomes 0, and a long takes n as it is. An enumeration is not checked against its
  // declared names, so a number without a name is stored too.
  static void Store(X& out, int64_t n) {
    if constexpr (K == SerializableDataElementKind::Byte) {
      if (n < 0 || n > 255) n = 0;
    } else if constexpr (K != SerializableDataElementKind::Long) {
      n = ClampToInt32(n);
    }
    out = static_cast<X>(n);
  }
};

template <>
struct ElementTraits<int32_t> : IntegerElement<int32_t, SerializableDataElementKind::Int> {};
template <>
struct ElementTraits<int64_t> : IntegerElement<int64_t, SerializableDataElementKind::Long> {};
template <>
struct ElementTraits<uint8_t> : IntegerElement<uint8_t, SerializableDataElementKind::Byte> {};
// Covers scoped and unscoped enumerations alike. Type() still reports the enumeration itself,
// which is what FindEnum is asked for.
template <class E>
struct ElementTraits<E, std::enable_if_t<std::is_enum_v<E>>> : IntegerElement<E, SerializableDataElementKind::Enum> {};

template <class X, class Stored, SerializableDataElementKind K>
struct PlainElement {
  // Stored is the type the value carries, X the type of the member. They differ for float, which
  // travels as double: reading widens it exactly, and writing rounds to the nearest float.
  static constexpr SerializableDataElementKind kKind = K;
  static std::type_index Type() { return typeid(X); }
  static SerializableDataValue ToValue(const X& v) { return static_cast<Stored>(v); }
  static AccessResult FromValue(X& out, SerializableDataValue&& v, bool inCollection) {
    if (auto none = FromNone(out, v, inCollection)) return *none;
    const Stored* s = std::get_if<Stored>(&v);
    // The value must hold exactly Stored. An int64_t offered to a float or double member is
    // refused, so the caller has to supply a real number there.
    if (!s) return AccessResult::WrongType;
    out = static_cast<X>(*s);
    return AccessResult::Ok;
  }
  static constexpr ValueView::Kind kViewKind = std::is_same_v<Stored, bool> ? ValueView::Kind::Bool : ValueView::Kind::Real;
  static ValueView ToView(const X& v) {
    if constexpr (std::is_same_v<Stored, bool>) return ValueView::Bool(v);
    else return ValueView::Real(static_cast<double>(v));
  }
  static AccessResult FromView(X& out, const ValueView& v, bool inCollection) {
    if (auto none = FromNone(out, v.IsNone(), inCollection)) return *none;
    if (v.kind != kViewKind) return AccessResult::WrongType;
    if constexpr (std::is_same_v<Stored, bool>) out = v.boolean;
    else out = static_cast<X>(v.real);
    return AccessResult::Ok;
  }
};

template <>
struct ElementTraits<bool> : PlainElement<bool, bool, SerializableDataElementKind::Bool> {};
template <>
struct ElementTraits<float> : PlainElement<float, double, SerializableDataElementKind::Float> {};
template <>
struct ElementTraits<double> : PlainElement<double, double, SerializableDataElementKind::Double> {};

template <>
struct ElementTraits<Nullable<std::string>> {
  // None and empty text are distinct: none clears the optional, while "" leaves it holding an
  // empty string. The inCollection flag is ignored because a list or map of texts may contain
  // none.
  static constexpr SerializableDataElementKind kKind = SerializableDataElementKind::String;
  static std::type_index Type() { return typeid(Nullable<std::string>); }
  static SerializableDataValue ToValue(const Nullable<std::string>& v) {
    if (!v) return {};
    return *v;
  }
  static AccessResult FromValue(Nullable<std::string>& out, SerializableDataValue&& v, bool) {
    if (std::holds_alternative<std::monostate>(v)) {
      out.reset();
      return AccessResult::Ok;
    }
    std::string* s = std::get_if<std::string>(&v);
    if (!s) return AccessResult::WrongType;
    out = std::move(*s);
    return AccessResult::Ok;
  }
  static ValueView ToView(const Nullable<std::string>& v) {
    if (!v) return {};
    // Borrows the member's characters, so changing or destroying the member ends the view.
    return ValueView::Text(*v);
  }
  static AccessResult FromView(Nullable<std::string>& out, const ValueView& v, bool) {
    if (v.IsNone()) {
      out.reset();
      return AccessResult::Ok;
    }
    if (v.kind != ValueView::Kind::Text) return AccessResult::WrongType;
    // Assigning into an existing string can reuse its buffer; a member that is none has to create
    // the string first.
    if (out) out->assign(v.text);
    else out.emplace(v.text);
    return AccessResult::Ok;
  }
};

// "object" (any record) and record classes.
template <class R>
struct ElementTraits<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<SerializableDataBase, R>>> {
  static constexpr SerializableDataElementKind kKind = std::is_same_v<R, SerializableDataBase>
                                                           ? SerializableDataElementKind::Object
                                                           : SerializableDataElementKind::Record;
  // Reports the record class and not the shared_ptr, since the registry keys its entries by class
  // and ResolveElements searches with this type.
  static std::type_index Type() { return typeid(R); }
  static SerializableDataValue ToValue(const std::shared_ptr<R>& v) {
    if (!v) return {};
    // Shares ownership of the same record; nothing is cloned. The const is cast away because the
    // value type holds a pointer to a mutable base.
    return std::static_pointer_cast<SerializableDataBase>(std::const_pointer_cast<std::remove_const_t<R>>(v));
  }
  static AccessResult FromValue(std::shared_ptr<R>& out, SerializableDataValue&& v, bool) {
    if (std::holds_alternative<std::monostate>(v)) {
      out.reset();
      return AccessResult::Ok;
    }
    auto* p = std::get_if<std::shared_ptr<SerializableDataBase>>(&v);
    if (!p) return AccessResult::WrongType;
    // A null record pointer inside the value means the same as none.
    if (!*p) {
      out.reset();
      return AccessResult::Ok;
    }
    return Take(out, *p);
  }
  static ValueView ToView(const std::shared_ptr<R>& v) {
    if (!v) return {};
    // Sets kind and record but not take: this view is for reading the record, whereas FromView
    // stores from take and does not look at record.
    ValueView view;
    view.kind = ValueView::Kind::Record;
    view.record = v.get();
    return view;
  }
  static AccessResult FromView(std::shared_ptr<R>& out, const ValueView& v, bool) {
    // Besides plain none, a record view whose take is missing or points to a null pointer also
    // clears the member.
    if (v.IsNone() || (v.kind == ValueView::Kind::Record && (!v.take || !*v.take))) {
      out.reset();
      return AccessResult::Ok;
    }
    if (v.kind != ValueView::Kind::Record || !v.take) return AccessResult::WrongType;
    return Take(out, *v.take);
  }
  // Moves the record out of p on success. An element typed as the record base accepts any record;
  // other classes need R itself or a class derived from it, and a mismatch leaves out unchanged.
  static AccessResult Take(std::shared_ptr<R>& out, std::shared_ptr<SerializableDataBase>& p) {
    if constexpr (std::is_same_v<std::remove_const_t<R>, SerializableDataBase>) {
      out = std::move(p);
    } else if (p && typeid(*p) == typeid(R)) {
      // Exactly the declared class, as most records are: no search of the
      // class tree needed.
      out = std::static_pointer_cast<R>(std::move(p));
    } else {
      auto typed = std::dynamic_pointer_cast<R>(std::move(p));
      if (!typed) return AccessResult::WrongType;
      out = std::move(typed);
    }
    return AccessResult::Ok;
  }
};

// Shapes. Anything not listed is a Single of its own type (which may be an
// unsupported element). Maps keyed by anything but text are not serialized
// members at all, unless declared integer-keyed.
template <class M>
struct MemberShape {
  // A vector that is not wrapped in Nullable ends up here too, as a Single whose element is
  // unsupported, and not as a list.
  static constexpr SerializableDataFieldCollectionType kShape = SerializableDataFieldCollectionType::Single;
  using Element = M;
};
template <class X>
struct MemberShape<Nullable<std::vector<X>>> {
  static constexpr SerializableDataFieldCollectionType kShape = SerializableDataFieldCollectionType::Array;
  using Element = X;
};
template <class X>
struct MemberShape<Nullable<OrderedMap<std::string, X>>> {
  static constexpr SerializableDataFieldCollectionType kShape = SerializableDataFieldCollectionType::Hash;
  using Element = X;
};
// Partial ordering prefers the std::string form above, so this one catches the remaining key
// types. LoadGameDataFields skips members of shape None.
template <class K, class X>
struct MemberShape<Nullable<OrderedMap<K, X>>> {
  static constexpr SerializableDataFieldCollectionType kShape = SerializableDataFieldCollectionType::None;
  using Element = X;
};
template <class K, class X>
struct MemberShape<OrderedMap<K, X>> {
  // A map without Nullable is never a Hash. With text keys it is a Single of unsupported kind, so
  // it is still listed among the fields and claims its key; with other keys it is dropped.
  static constexpr SerializableDataFieldCollectionType kShape =
      std::is_same_v<K, std::string> ? SerializableDataFieldCollectionType::Single
                                     : SerializableDataFieldCollectionType::None;
  using Element = OrderedMap<K, X>;
};

// Integer keys mean int32_t exactly; a Nullable map keyed by int64_t does not qualify.
template <class M>
struct IsIntKeyedMap : std::false_type {};
template <class X>
struct IsIntKeyedMap<Nullable<OrderedMap<int32_t, X>>> : std::true_type {
  using Element = X;
};

// Defaults for the operations a shape does not have.
class AccessorBase : public SerializableDataMemberAccessor {
 public:
  // Reads give none, zero or empty and writes give WrongType, so using an operation that does not
  // match the member's shape is reported and not undefined. SetEmpty has no result and simply does
  // nothing.
  SerializableDataValue Get(const SerializableDataBase&) const override { return {}; }
  Result Set(SerializableDataBase&, SerializableDataValue) const override { return Result::WrongType; }
  bool IsNone(const SerializableDataBase&) const override { return true; }
  size_t Count(const SerializableDataBase&) const override { return 0; }
  SerializableDataValue GetElement(const SerializableDataBase&, size_t) const override { return {}; }
  std::string GetKey(const SerializableDataBase&, size_t) const override { return {}; }
  void SetEmpty(SerializableDataBase&) const override {}
  Result Append(SerializableDataBase&, SerializableDataValue) const override { return Result::WrongType; }
  Result Add(SerializableDataBase&, const std::string&, SerializableDataValue) const override {
    return Result::WrongType;
  }
  ValueView GetView(const SerializableDataBase&) const override { return {}; }
  ValueView GetElementView(const SerializableDataBase&, size_t) const override { return {}; }
  std::string_view GetKeyView(const SerializableDataBase&, size_t, std::string&) const override { return {}; }
  Result SetView(SerializableDataBase&, const ValueView&) const override { return Result::WrongType; }
  Result AppendView(SerializableDataBase&, const ValueView&) const override { return Result::WrongType; }
  Result AddView(SerializableDataBase&, std::string_view, const ValueView&) const override {
    return Result::WrongType;
  }
};

template <class C, class M>
class MemberAccessorCommon : public AccessorBase {
 public:
  explicit MemberAccessorCommon(M C::*member) : member_(member) {}
  void Reset(SerializableDataBase& record) const override {
    // A member type that cannot be default-constructed or move-assigned is left as it is, so that
    // its accessor still compiles.
    if constexpr (std::is_default_constructible_v<M> && std::is_move_assignable_v<M>) Ref(record) = M{};
  }

 protected:
  // The cast is unchecked. A record that is not a C makes this undefined behaviour, so callers
  // must pair each accessor with records of its declaring class or one derived from it.
  const M& Ref(const SerializableDataBase& record) const { return static_cast<const C&>(record).*member_; }
  M& Ref(SerializableDataBase& record) const { return static_cast<C&>(record).*member_; }

 private:
  M C::*member_;
};

template <class C, class M>
class SingleAccessor final : public MemberAccessorCommon<C, M> {
 public:
  using MemberAccessorCommon<C, M>::MemberAccessorCommon;
  using Result = SerializableDataMemberAccessor::Result;
  SerializableDataValue Get(const SerializableDataBase& record) const override {
    return ElementTraits<M>::ToValue(this->Ref(record));
  }
  Result Set(SerializableDataBase& record, SerializableDataValue value) const override {
    // The false marks a value outside a collection, so none is accepted and stored as the zero or
    // null of M.
    return ElementTraits<M>::FromValue(this->Ref(record), std::move(value), false);
  }
  ValueView GetView(const SerializableDataBase& record) const override {
    return ElementTraits<M>::ToView(this->Ref(record));
  }
  Result SetView(SerializableDataBase& record, const ValueView& value) const override {
    return ElementTraits<M>::FromView(this->Ref(record), value, false);
  }
};

template <class C, class X>
class ArrayAccessor final : public MemberAccessorCommon<C, Nullable<std::vector<X>>> {
 public:
  using MemberAccessorCommon<C, Nullable<std::vector<X>>>::MemberAccessorCommon;
  using Result = SerializableDataMemberAccessor::Result;
  bool IsNone(const SerializableDataBase& record) const override { return !this->Ref(record).has_value(); }
  size_t Count(const SerializableDataBase& record) const override {
    const auto& v = this->Ref(record);
    return v ? v->size() : 0;
  }
  SerializableDataValue GetElement(const SerializableDataBase& record, size_t index) const override {
    const auto& v = this->Ref(record);
    // A missing list and an index past the end both read as none, which looks the same as a null
    // element. Callers need Count to tell them apart.
    if (!v || index >= v->size()) return {};
    return ElementTraits<X>::ToValue((*v)[index]);
  }
  void SetEmpty(SerializableDataBase& record) const override { this->Ref(record).emplace(); }
  Result Append(SerializableDataBase& record, SerializableDataValue value) const override {
    auto& v = this->Ref(record);
    X element{};
    Result r = ElementTraits<X>::FromValue(element, std::move(value), true);
    if (r != Result::Ok) return r;
    // Reached once the element has converted. Appending to a list that is none creates it, but a
    // refused first element leaves it none.
    if (!v) v.emplace();
    v->push_back(std::move(element));
    return Result::Ok;
  }
  ValueView GetElementView(const SerializableDataBase& record, size_t index) const override {
    const auto& v = this->Ref(record);
    if (!v || index >= v->size()) return {};
    return ElementTraits<X>::ToView((*v)[index]);
  }
  Result AppendView(SerializableDataBase& record, const ValueView& value) const override {
    X element{};
    Result r = ElementTraits<X>::FromView(element, value, true);
    if (r != Result::Ok) return r;
    auto& v = this->Ref(record);
    if (!v) v.emplace();
    v->push_back(std::move(element));
    return Result::Ok;
  }
};

// A map key as read: text as it is; an integer key from its decimal digits.
template <class K>
bool ParseMapKey(std::string_view key, K& k) {
  if constexpr (std::is_same_v<K, std::string>) {
    k = key;
    return true;
  } else {
    const char* end = key.data() + key.size();
    auto [p, ec] = std::from_chars(key.data(), end, k);
    // The whole text must be consumed, so "12a", " 12", "+12" and "" fail, as does 2147483648 for
    // a 32-bit key. "-5" is accepted. "007" parses as 7 and therefore clashes with "7" in the same
    // map.
    return !key.empty() && ec == std::errc() && p == end && key[0] != '+';
  }
}

template <class C, class K, class X>
class HashAccessor final : public MemberAccessorCommon<C, Nullable<OrderedMap<K, X>>> {
 public:
  using MemberAccessorCommon<C, Nullable<OrderedMap<K, X>>>::MemberAccessorCommon;
  using Result = SerializableDataMemberAccessor::Result;
  bool IsNone(const SerializableDataBase& record) const override { return !this->Ref(record).has_value(); }
  size_t Count(const SerializableDataBase& record) const override {
    const auto& v = this->Ref(record);
    return v ? v->size() : 0;
  }
  SerializableDataValue GetElement(const SerializableDataBase& record, size_t index) const override {
    const auto& v = this->Ref(record);
    if (!v || index >= v->size()) return {};
    // The index counts in the map's iteration order, the same order that GetKey uses, so equal
    // indexes give a matching key and value.
    return ElementTraits<X>::ToValue((v->begin() + static_cast<std::ptrdiff_t>(index))->second);
  }
  std::string GetKey(const SerializableDataBase& record, size_t index) const override {
    const auto& v = this->Ref(record);
    if (!v || index >= v->size()) return {};
    const K& key = (v->begin() + static_cast<std::ptrdiff_t>(index))->first;
    if constexpr (std::is_same_v<K, std::string>)
      return key;
    else
      return std::to_string(key);
  }
  void SetEmpty(SerializableDataBase& record) const override { this->Ref(record).emplace(); }
  Result Add(SerializableDataBase& record, const std::string& key, SerializableDataValue value) const override {
    auto& v = this->Ref(record);
    K k{};
    if constexpr (std::is_same_v<K, std::string>) {
      k = key;
    } else {
      const char* end = key.data() + key.size();
      auto [p, ec] = std::from_chars(key.data(), end, k);
      // Applies the same rule as ParseMapKey, and before the value is looked at: a bad key with a
      // bad value reports InvalidKey.
      if (key.empty() || ec != std::errc() || p != end || key[0] == '+') return Result::InvalidKey;
    }
    X element{};
    Result r = ElementTraits<X>::FromValue(element, std::move(value), true);
    if (r != Result::Ok) return r;
    if (!v) v.emplace();
    if (!v->Add(k, std::move(element))) return Result::DuplicateKey;
    return Result::Ok;
  }
  ValueView GetElementView(const SerializableDataBase& record, size_t index) const override {
    const auto& v = this->Ref(record);
    if (!v || index >= v->size()) return {};
    return ElementTraits<X>::ToView((v->begin() + static_cast<std::ptrdiff_t>(index))->second);
  }
  // An integer key's view points into digits, so digits must outlive the view, and a second call
  // with the same string overwrites the first result. A text key's view points into the map and
  // leaves digits alone.
  std::string_view GetKeyView(const SerializableDataBase& record, size_t index, std::string& digits) const override {
    const auto& v = this->Ref(record);
    if (!v || index >= v->size()) return {};
    const K& key = (v->begin() + static_cast<std::ptrdiff_t>(index))->first;
    if constexpr (std::is_same_v<K, std::string>) {
      return key;
    } else {
      digits = std::to_string(key);
      return digits;
    }
  }
  Result AddView(SerializableDataBase& record, std::string_view key, const ValueView& value) const override {
    K k{};
    if (!ParseKey(key, k)) return Result::InvalidKey;
    X element{};
    Result r = ElementTraits<X>::FromView(element, value, true);
    if (r != Result::Ok) return r;
    auto& v = this->Ref(record);
    if (!v) v.emplace();
    // By now a record value has been moved out of value.take, so after DuplicateKey the caller no
    // longer has it.
    if (!v->Add(k, std::move(element))) return Result::DuplicateKey;
    return Result::Ok;
  }

 private:
  static bool ParseKey(std::string_view key, K& k) { return ParseMapKey(key, k); }
};

// Splits a map type into key and value. MemberShape cannot serve for this: it exposes no key type.
template <class M>
struct MapParts;
template <class K, class X>
struct MapParts<Nullable<OrderedMap<K, X>>> {
  using Key = K;
  using Value = X;
};

// The member a store's bytes point to, in a record of its class.
template <class C, class M>
M& StoredMember(SerializableDataBase& record, const unsigned char* bytes) {
  // C and M must be the types MakeMemberStore used when it saved the bytes. They are copied into a
  // real member pointer and not read in place through a cast, which would break the aliasing
  // rules.
  M C::*member;
  std::memcpy(&member, bytes, sizeof member);
  return static_cast<C&>(record).*member;
}

// A value into an element for a store: as ElementTraits<X>::FromView, but a
// record is taken without a check of its class, which the reader made as
// the element's class or one derived from it.
template <class X>
AccessResult StoreFromView(X& out, const ValueView& value, bool inCollection) {
  // Only record classes take the shortcut. Elements typed as the record base go through FromView,
  // which accepts any record without a search anyway.
  if constexpr (ElementTraits<X>::kKind == SerializableDataElementKind::Record) {
    using R = typename X::element_type;
    // Views of another kind keep the normal rules: none clears the member and the rest is
    // WrongType.
    if (value.kind != ValueView::Kind::Record) return ElementTraits<X>::FromView(out, value, inCollection);
    if (!value.take || !*value.take) {
      out.reset();
      return AccessResult::Ok;
    }
    // Static, so a record of an unrelated class would go unnoticed and later use of the member
    // would be undefined. The accessors make the checked conversion instead.
    out = std::static_pointer_cast<R>(std::move(*value.take));
    return AccessResult::Ok;
  } else {
    return ElementTraits<X>::FromView(out, value, inCollection);
  }
}

// The type a Single member is stored as by the reader itself, if any.
template <class M>
constexpr SerializableDataMemberStore::Direct DirectOf() {
  using Direct = SerializableDataMemberStore::Direct;
  // Matches exact types. An enumeration qualifies when it occupies 4 bytes; one based on uint8_t
  // gives None and is stored through put.
  if constexpr (std::is_same_v<M, int32_t>) return Direct::Int32;
  else if constexpr (std::is_same_v<M, int64_t>) return Direct::Int64;
  else if constexpr (std::is_same_v<M, uint8_t>) return Direct::UInt8;
  else if constexpr (std::is_same_v<M, bool>) return Direct::Bool;
  else if constexpr (std::is_same_v<M, float>) return Direct::Float;
  else if constexpr (std::is_same_v<M, double>) return Direct::Double;
  else if constexpr (std::is_same_v<M, Nullable<std::string>>) return Direct::Text;
  else if constexpr (std::is_enum_v<M>) return sizeof(M) == 4 ? Direct::Enum32 : Direct::None;
  else return Direct::None;
}

// Where the member lies from the SerializableDataBase part of a C, or -1
// when a virtual base makes that differ between records. Worked out on
// storage where no C lives: only addresses are taken, nothing is read.
template <class C, class M>
ptrdiff_t OffsetInRecord(M C::*member) {
  if constexpr (requires(SerializableDataBase* base) { static_cast<C*>(base); }) {
    alignas(C) unsigned char place[sizeof(C)];
    C* c = reinterpret_cast<C*>(place);
    const auto* base = reinterpret_cast<const unsigned char*>(static_cast<SerializableDataBase*>(c));
    // Both addresses lie in the same imagined C, so their difference holds for each C. With the
    // base part at byte 8 and the member at byte 24, the offset is 16.
    return reinterpret_cast<const unsigned char*>(&(c->*member)) - base;
  } else {
    return -1;
  }
}

template <class C, class M, bool IntKeyed>
SerializableDataMemberStore MakeMemberStore(M C::*member) {
  SerializableDataMemberStore store;
  // The size of a member pointer depends on the platform and, on some, on how the class inherits.
  // A larger one would make the memcpy below write past the array.
  static_assert(sizeof member <= sizeof store.member, "a member pointer fits the store");
  std::memcpy(store.member, &member, sizeof member);
  using Shape = MemberShape<M>;
  // MemberShape calls an integer-keyed map None, so the declaration's IntKeyed flag has to
  // override it here.
  constexpr auto kShape = IntKeyed ? SerializableDataFieldCollectionType::Hash : Shape::kShape;
  if constexpr (kShape == SerializableDataFieldCollectionType::Single) {
    // The lambda captures nothing, which is what lets it convert to a plain function pointer. C
    // and M are fixed in its code, and the member itself arrives through bytes.
    store.put = [](SerializableDataBase& record, const unsigned char* bytes, const ValueView& value,
                   std::string_view) { return StoreFromView(StoredMember<C, M>(record, bytes), value, false); };
    if constexpr (DirectOf<M>() != SerializableDataMemberStore::Direct::None) {
      store.offset = OffsetInRecord(member);
      // A negative offset leaves direct at None, which also covers a member placed before the base
      // part. That loses nothing but speed, since put is set in either case.
      if (store.offset >= 0) store.direct = DirectOf<M>();
    }
  } else if constexpr (kShape == SerializableDataFieldCollectionType::Array) {
    using X = typename Shape::Element;
    store.put = [](SerializableDataBase& record, const unsigned char* bytes, const ValueView& value,
                   std::string_view) {
      // Converted ahead of the list lookup for the same reason as in ArrayAccessor: a refused
      // value must not turn a missing list into an empty one.
      X element{};
      AccessResult r = StoreFromView(element, value, true);
      if (r != AccessResult::Ok) return r;
      auto& list = StoredMember<C, M>(record, bytes);
      if (!list) list.emplace();
      // Lists read are mostly short: room for four at once, not one, then two.
      if (list->size() == list->capacity()) list->reserve(list->empty() ? 4 : 2 * list->size());
      // The reserve above asks for room for 4 at the first element, 8 at the fifth and 16 at the
      // ninth. Doubling keeps the cost of moving elements proportional to the final length;
      // growing by one would move them all at each append.
      list->push_back(std::move(element));
      return AccessResult::Ok;
    };
    // Needed for a list without elements, since put is then never called and the member would stay
    // none. It also discards elements left from before.
    store.setEmpty = [](SerializableDataBase& record, const unsigned char* bytes) {
      StoredMember<C, M>(record, bytes).emplace();
    };
  } else if constexpr (kShape == SerializableDataFieldCollectionType::Hash) {
    using K = typename MapParts<M>::Key;
    using X = typename MapParts<M>::Value;
    store.put = [](SerializableDataBase& record, const unsigned char* bytes, const ValueView& value,
                   std::string_view key) {
      K k{};
      // Key, then value, then insertion, as in AddView, so both routes report the same result for
      // the same bad input.
      if (!ParseMapKey(key, k)) return AccessResult::InvalidKey;
      X element{};
      AccessResult r = StoreFromView(element, value, true);
      if (r != AccessResult::Ok) return r;
      auto& map = StoredMember<C, M>(record, bytes);
      if (!map) map.emplace();
      if (!map->Add(k, std::move(element))) return AccessResult::DuplicateKey;
      return AccessResult::Ok;
    };
    // As for lists, this is what tells an empty map from a missing one.
    store.setEmpty = [](SerializableDataBase& record, const unsigned char* bytes) {
      StoredMember<C, M>(record, bytes).emplace();
    };
  }
  // For shape None both function pointers are still null. Such members never get a field entry,
  // because LoadGameDataFields passes over them.
  return store;
}

}  // namespace Kestrix::BaseGame::detail
