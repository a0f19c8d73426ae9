#pragma once
// How a command field's value is written in a story document. Check runs when
// the document is parsed (no objects exist yet) and collects the node ids the
// value names; Read runs on a checked value when the story object is built.
// A command class with a field of another kind specialises FieldCodec.
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataBase.h"

namespace Framework {

class Node;

// Finds a node of the document being built by its id (checked to exist).
using NodeLookup = std::function<Node*(int32_t)>;

// Thrown by Check with what is wrong; the loader adds where.
class FieldValueError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

template <class M, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void Check(const engine::json::JsonValue& v, std::vector<int32_t>&) {
    if (v.Kind() != engine::json::JsonValueKind::Boolean) throw FieldValueError("expects true or false");
  }
  static void Read(const engine::json::JsonValue& v, bool& out, const NodeLookup&) { out = v.AsBool(); }
};

inline void CheckInt32(const engine::json::JsonValue& v) {
  if (v.Kind() != engine::json::JsonValueKind::Integer || v.IsOversizedInteger() ||
      v.AsInt64() < std::numeric_limits<int32_t>::min() || v.AsInt64() > std::numeric_limits<int32_t>::max())
    throw FieldValueError("expects a 32-bit integer");
}

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_same_v<M, int32_t> || std::is_enum_v<M>>> {
  static void Check(const engine::json::JsonValue& v, std::vector<int32_t>&) { CheckInt32(v); }
  static void Read(const engine::json::JsonValue& v, M& out, const NodeLookup&) {
    out = static_cast<M>(static_cast<int32_t>(v.AsInt64()));
  }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
  static void Check(const engine::json::JsonValue& v, std::vector<int32_t>&) {
    if (!v.IsNumber() || v.IsOversizedInteger()) throw FieldValueError("expects a number");
  }
  static void Read(const engine::json::JsonValue& v, M& out, const NodeLookup&) { out = static_cast<M>(v.AsDouble()); }
};

template <>
struct FieldCodec<std::string> {
  static void Check(const engine::json::JsonValue& v, std::vector<int32_t>&) {
    if (!v.IsString()) throw FieldValueError("expects a text");
  }
  static void Read(const engine::json::JsonValue& v, std::string& out, const NodeLookup&) { out = v.AsString(); }
};

// [r, g, b, a], each from 0 to 1.
template <>
struct FieldCodec<engine::Color> {
  static void Check(const engine::json::JsonValue& v, std::vector<int32_t>&) {
    if (!v.IsArray() || v.Size() != 4) throw FieldValueError("expects a colour [r, g, b, a]");
    for (const auto& c : v.Items()) {
      if (!c.IsNumber() || c.IsOversizedInteger()) throw FieldValueError("expects a colour [r, g, b, a]");
    }
  }
  static void Read(const engine::json::JsonValue& v, engine::Color& out, const NodeLookup&) {
    out = {v.At(0).AsFloat(), v.At(1).AsFloat(), v.At(2).AsFloat(), v.At(3).AsFloat()};
  }
};

// A node by its itemId; null for none.
template <>
struct FieldCodec<engine::Handle<Node>> {
  static void Check(const engine::json::JsonValue& v, std::vector<int32_t>& refs) {
    if (v.IsNull()) return;
    CheckInt32(v);
    refs.push_back(static_cast<int32_t>(v.AsInt64()));
  }
  static void Read(const engine::json::JsonValue& v, engine::Handle<Node>& out, const NodeLookup& nodes);
};

template <class T>
struct FieldCodec<Kestrix::BaseGame::Nullable<T>> {
  static void Check(const engine::json::JsonValue& v, std::vector<int32_t>& refs) {
    if (!v.IsNull()) FieldCodec<T>::Check(v, refs);
  }
  static void Read(const engine::json::JsonValue& v, Kestrix::BaseGame::Nullable<T>& out, const NodeLookup& nodes) {
    if (v.IsNull()) {
      out.reset();
      return;
    }
    T value{};
    FieldCodec<T>::Read(v, value, nodes);
    out = std::move(value);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Check(const engine::json::JsonValue& v, std::vector<int32_t>& refs) {
    if (!v.IsArray()) throw FieldValueError("expects a list");
    for (const auto& item : v.Items()) FieldCodec<T>::Check(item, refs);
  }
  static void Read(const engine::json::JsonValue& v, std::vector<T>& out, const NodeLookup& nodes) {
    out.clear();
    for (const auto& item : v.Items()) {
      T value{};
      FieldCodec<T>::Read(item, value, nodes);
      out.push_back(std::move(value));
    }
  }
};

// Points the node references of a copied command's field into the copied
// story; other kinds hold none.
template <class M>
void RemapFieldValue(M&, const engine::CloneMap&) {}
void RemapFieldValue(engine::Handle<Node>& value, const engine::CloneMap& map);
template <class T>
void RemapFieldValue(Kestrix::BaseGame::Nullable<T>& value, const engine::CloneMap& map) {
  if (value) RemapFieldValue(*value, map);
}
template <class T>
void RemapFieldValue(std::vector<T>& value, const engine::CloneMap& map) {
  for (auto& item : value) RemapFieldValue(item, map);
}

}  // namespace Framework
