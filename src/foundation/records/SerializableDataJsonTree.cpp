// Records to and from JSON trees. Same keys, order and "s_t"/"s_v" rules as the
// text form; the tree reader is more forgiving with plain values (it converts
// them) and stricter with class names (no lenient option).
#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/json/JsonTextWriter.h"
#include "engine/text/NumberText.h"
#include "engine/text/TextHelpers.h"
#include "foundation/records/RecordEntryCache.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataMemberTraits.h"

namespace Kestrix::BaseGame {

namespace {

using engine::json::JsonValue;
using engine::json::JsonValueKind;
using Shape = SerializableDataFieldCollectionType;
using Kind = SerializableDataElementKind;
using Method = SerializableDataFieldAttribute::SerializeMethod;

const char kTooDeep[] = "record nesting is deeper than 256 levels";

const char* KindName(JsonValueKind kind) {
  switch (kind) {
    case JsonValueKind::Null: return "Null";
    case JsonValueKind::Boolean: return "Boolean";
    case JsonValueKind::Integer: return "Integer";
    case JsonValueKind::Float:
    case JsonValueKind::Double: return "Float";
    case JsonValueKind::String: return "String";
    case JsonValueKind::Array: return "Array";
    case JsonValueKind::Object: return "Object";
  }
  return "Undefined";
}

// Null counts as plain, so a null value reaches the kind switches below and must be handled there.
bool IsPlain(const JsonValue& v) { return !v.IsObject() && !v.IsArray(); }

// The text of a plain value: a string's content, a number's digits.
std::string PlainText(const JsonValue& v) {
  switch (v.Kind()) {
    case JsonValueKind::String: return v.AsString();
    // An oversized integer doesn't fit int64_t, so its digits are taken as text instead of through
    // AsInt64.
    case JsonValueKind::Integer: return v.IsOversizedInteger() ? v.AsString() : std::to_string(v.AsInt64());
    case JsonValueKind::Float: return engine::json::FormatFloat(v.AsFloat());
    case JsonValueKind::Double: return engine::json::FormatDouble(v.AsDouble());
    case JsonValueKind::Boolean: return v.AsBool() ? "true" : "false";
    // Null has no text. The empty string is what makes a null class name read as absent and null
    // enum text read as none.
    default: return {};
  }
}

// Fractions round to the nearest integer, halves to even.
bool ToInt64(const JsonValue& v, int64_t& out) {
  switch (v.Kind()) {
    case JsonValueKind::Integer:
      if (v.IsOversizedInteger()) return false;
      out = v.AsInt64();
      return true;
    case JsonValueKind::Float:
    case JsonValueKind::Double: {
      double r = std::nearbyint(v.AsDouble());
      // The upper bound is exclusive because 2^63 is exact as a double while INT64_MAX is not. NaN
      // and infinities are refused too, since casting any of these to int64_t is undefined
      // behaviour.
      if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
      out = static_cast<int64_t>(r);
      return true;
    }
    case JsonValueKind::String: {
      auto n = engine::text::ParseInt64(v.AsString());
      if (!n) return false;
      out = *n;
      return true;
    }
    default: return false;
  }
}

// Unlike ToInt64, an oversized integer is accepted: its digits are parsed as a double, at the
// price of precision. Booleans and null are refused.
bool ToDouble(const JsonValue& v, double& out) {
  switch (v.Kind()) {
    case JsonValueKind::Integer:
    case JsonValueKind::Float:
    case JsonValueKind::Double:
      if (v.IsOversizedInteger()) {
        auto d = engine::text::ParseDouble(v.AsString());
        if (!d) return false;
        out = *d;
        return true;
      }
      out = v.AsDouble();
      return true;
    case JsonValueKind::String: {
      auto d = engine::text::ParseDouble(v.AsString());
      if (!d) return false;
      out = *d;
      return true;
    }
    default: return false;
  }
}

// Text matches in any letter case, so "TRUE" is true. Numbers are refused: 1 does not count as
// true.
bool ToBool(const JsonValue& v, bool& out) {
  if (v.Kind() == JsonValueKind::Boolean) {
    out = v.AsBool();
    return true;
  }
  if (v.IsString()) {
    std::string text = engine::text::AsciiToLower(v.AsString());
    if (text == "true") return out = true, true;
    if (text == "false") return out = false, true;
  }
  return false;
}

// A version read as an integer outside 32 bits, or a number beyond 64.
bool VersionOutOfRange(const JsonValue& v, bool read, int64_t n) {
  // When read is false, n holds nothing useful and the kind decides: a number that ToInt64 refused
  // is out of range, while unreadable text such as "abc" is not, and leaves the version at 1.
  if (read) return n < INT32_MIN || n > INT32_MAX;
  return v.IsNumber();
}

[[noreturn]] void ThrowConversion(const JsonValue& v, const char* target) {
  throw SerializableDataException(std::string("Can not convert ") + KindName(v.Kind()) + " to " + target + ": '" +
                                  PlainText(v) + "'");
}

// Writer and reader both ask this, so an enum is read by the rule it was written with. Under Auto,
// flags enums go as integers; other enums, and fields with no EnumInfo, go as text.
bool UsesIntegerRule(const GameDataClassField& f) {
  Method m = f.DataFieldAttribute->EnumSerializeMethod();
  return m == Method::AsInt || (m == Method::Auto && f.EnumInfo && f.EnumInfo->IsFlags());
}

// Turns an accessor's refusal into an exception. For dictionary elements key is the element's own
// key; for single values and arrays it is the field's key in the tree.
void CheckStored(SerializableDataMemberAccessor::Result r, const GameDataClassField& f, const std::string& key) {
  using R = SerializableDataMemberAccessor::Result;
  switch (r) {
    case R::Ok: return;
    case R::DuplicateKey: throw SerializableDataException("key '" + key + "' is repeated in dictionary '" + f.MemberName + "'");
    case R::InvalidKey: throw SerializableDataException("key '" + key + "' of '" + f.MemberName + "' is not an Int32");
    case R::NoneNotAllowed: throw SerializableDataException("'" + f.MemberName + "' can't hold null values");
    case R::WrongType: throw SerializableDataException("value doesn't fit member '" + f.MemberName + "'");
  }
}

// Record and Value call each other to walk nested records, passing the depth down as an argument.
// An instance serves one serialize call, and its entry cache is shared by the whole walk.
class TreeWriter {
 public:
  explicit TreeWriter(const SerializableDataLibrary& lib) : entries_(lib) {}

  // declared may be null (auto form). None for a null record, and for a record
  // of an unregistered class where no class is declared.
  Nullable<JsonValue> Record(const SerializableDataBase* r, const GameDataClassHierarchy* declared, int depth) const {
    if (!r) return std::nullopt;
    // Also ends the walk when a record reaches itself through its members, which would otherwise
    // recurse without end.
    if (depth > SerializableDataLibrary::MaxRecordDepth)
      throw SerializableDataException(kTooDeep);
    const GameDataClassHierarchy* runtime = entries_.Find(typeid(*r));
    // A registered class that isn't marked as a record is treated as unregistered, unless it is
    // the declared class itself.
    if (runtime && !runtime->IsRecord && runtime != declared) runtime = nullptr;
    JsonValue out = JsonValue::MakeObject();
    const GameDataClassHierarchy* entry = declared;
    // The class name goes out when the runtime class fits the declared one, and then the runtime
    // class's fields are written. A class that is unregistered or unrelated is written with the
    // declared class's fields and no name.
    if (runtime && (!declared || runtime->DerivesFrom(*declared))) {
      out.Set(SerializableDataLibrary::JsonReservedClassTypeKey, runtime->ClassName);
      entry = runtime;
    } else if (!runtime && !declared) {
      return std::nullopt;
    }
    // Past the branches above entry is never null. Version 1 is left out because the reader
    // assumes it when the key is absent.
    if (entry->NowVersion() != 1) out.Set(SerializableDataLibrary::JsonReservedVersionKey, entry->NowVersion());

    for (const auto& [key, f] : entry->ClassFields) {
      if (!f.DataFieldAttribute->IsAvailalbe(entry->NowVersion()) || !f.ElementHierarchy) continue;
      const SerializableDataMemberAccessor& a = *f.Accessor;
      switch (f.CollectionType) {
        case Shape::Single: out.Set(key, Value(f, a.Get(*r), depth)); break;
        case Shape::Hash: {
          // A none collection leaves its key out, while an empty one is written as {} or []. A
          // none single value differs: its key is written with null.
          if (a.IsNone(*r)) break;
          JsonValue map = JsonValue::MakeObject();
          for (size_t i = 0, n = a.Count(*r); i < n; ++i) map.Set(a.GetKey(*r, i), Value(f, a.GetElement(*r, i), depth));
          out.Set(key, std::move(map));
          break;
        }
        case Shape::Array: {
          if (a.IsNone(*r)) break;
          JsonValue list = JsonValue::MakeArray();
          for (size_t i = 0, n = a.Count(*r); i < n; ++i) list.Append(Value(f, a.GetElement(*r, i), depth));
          out.Set(key, std::move(list));
          break;
        }
        case Shape::None: break;
      }
    }
    return out;
  }

 private:
  JsonValue Value(const GameDataClassField& f, const SerializableDataValue& v, int depth) const {
    // The empty alternative of the variant stands for none and becomes JSON null, whatever the
    // element kind.
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    switch (f.ElementKind) {
      case Kind::Int:
      case Kind::Long:
      case Kind::Byte: return std::get<int64_t>(v);
      case Kind::Enum: {
        int64_t n = std::get<int64_t>(v);
        if (UsesIntegerRule(f)) return n;
        int32_t n32 = static_cast<int32_t>(n);
        return f.EnumInfo ? f.EnumInfo->ToText(n32) : std::to_string(n32);
      }
      // The variant carries floats as doubles. Narrowing first keeps 0.1f from being written as
      // the double 0.10000000149011612.
      case Kind::Float: return static_cast<float>(std::get<double>(v));
      case Kind::Double: return std::get<double>(v);
      case Kind::Bool: return std::get<bool>(v);
      case Kind::String: return std::get<std::string>(v);
      case Kind::Object:
      case Kind::Record: {
        const auto* p = std::get_if<std::shared_ptr<SerializableDataBase>>(&v);
        if (!p || !*p) return nullptr;
        // ElementHierarchy is non-null here because Record skips fields without it, so a nested
        // record always has a declared class to fall back on. Only nesting raises the depth; a
        // collection adds no level.
        Nullable<JsonValue> record = Record(p->get(), f.ElementHierarchy, depth + 1);
        return record ? std::move(*record) : JsonValue();
      }
      case Kind::Unsupported: return nullptr;
    }
    return nullptr;
  }

  // Filled as the writing meets classes.
  mutable RecordEntryCache entries_;
};

// Record settles the class, then the version, creates the instance, fills its fields and last runs
// the upgrades. Each step relies on the one before. It keeps a reference to the library, which
// must outlive it.
class TreeReader {
 public:
  explicit TreeReader(const SerializableDataLibrary& lib) : lib_(lib) {}

  // tree is an object; declared is the entry of the declared class.
  std::shared_ptr<SerializableDataBase> Record(const JsonValue& tree, const GameDataClassHierarchy& declared,
                                               int depth) const {
    if (depth > SerializableDataLibrary::MaxRecordDepth)
      throw SerializableDataException(kTooDeep);
    const GameDataClassHierarchy* entry = &declared;
    if (const JsonValue* st = tree.Find(SerializableDataLibrary::JsonReservedClassTypeKey); st && IsPlain(*st)) {
      std::string name = PlainText(*st);
      if (!name.empty()) {
        const GameDataClassHierarchy* named = lib_.GetDataClassHierarchy(name);
        // A name that isn't registered fails the whole read, even though the declared class is at
        // hand. A registered class that doesn't derive from the declared one is ignored, and the
        // declared class is used.
        if (!named) throw SerializableDataException("Can't find ClassHierarchy" + name);
        if (named->DerivesFrom(declared)) entry = named;
      }
    }

    int32_t version = 1;
    if (const JsonValue* sv = tree.Find(SerializableDataLibrary::JsonReservedVersionKey); sv && IsPlain(*sv)) {
      // A version beyond 32 bits would wrap and run the upgrade loop ~2^31
      // times: refused, as the text reader does.
      int64_t n = 0;
      bool read = ToInt64(*sv, n);
      if (VersionOutOfRange(*sv, read, n))
        throw SerializableDataException("failed to read version information as Int: Value " + PlainText(*sv) +
                                        " is outside the range of a 32-bit integer.");
      // Zero, negative and unreadable versions leave the default of 1. Fractions were rounded by
      // ToInt64, so 2.6 reads as version 3.
      if (read && n > 1) version = static_cast<int32_t>(n);
    }
    if (entry->NowVersion() < version) throw SerializableDataException("Version is newer than current class define");

    std::shared_ptr<SerializableDataBase> record;
    try {
      record = entry->Create();
    } catch (const std::exception&) {
      // The original exception stays nested inside, so the cause of a failed construction can
      // still be reached.
      std::throw_with_nested(SerializableDataException("Can't create CreateInstance" + entry->FullName()));
    }
    if (!record) throw SerializableDataException("Can't create CreateInstance" + entry->FullName());

    // The loop follows the class's fields, not the tree's keys, so unknown keys in the tree are
    // ignored.
    for (const auto& [key, f] : entry->ClassFields) {
      const SerializableDataMemberAccessor& a = *f.Accessor;
      // Tested against the data's version, not the current one. A field that version didn't have
      // is reset even if the tree holds its key, and the upgrades below run on that state.
      if (!f.DataFieldAttribute->IsAvailalbe(version)) {
        a.Reset(*record);
        continue;
      }
      const JsonValue* value = tree.Find(key);
      // A missing key keeps whatever Create gave the member; it is not reset.
      if (!value) continue;
      if (!f.ElementHierarchy) {
        a.Reset(*record);
        continue;
      }
      switch (f.CollectionType) {
        // A none value is passed on to Set as well, and a member that can't hold it ends in an
        // exception from CheckStored.
        case Shape::Single: CheckStored(a.Set(*record, Value(f, *value, depth)), f, key); break;
        case Shape::Hash:
          // Null fails here too, since it is not an object. The writer leaves none collections
          // out, so its own output doesn't run into this.
          if (!value->IsObject())
            throw SerializableDataException("Try to load '" + f.ElementHierarchy->ClassName +
                                            "', but is not an Dictionary");
          // Runs before the first Add and also for an empty object, so elements made by the
          // constructor don't mix with those from the tree.
          a.SetEmpty(*record);
          for (const auto& m : value->Members()) {
            SerializableDataValue element = Value(f, m.value, depth);
            if (std::holds_alternative<std::monostate>(element)) continue;
            CheckStored(a.Add(*record, m.name, std::move(element)), f, m.name);
          }
          break;
        case Shape::Array:
          if (!value->IsArray())
            throw SerializableDataException("Try to load field: '" + f.MemberName + "' with array type: '" +
                                            f.ElementHierarchy->ClassName + "', but is not an Array");
          a.SetEmpty(*record);
          for (const auto& item : value->Items()) {
            SerializableDataValue element = Value(f, item, depth);
            // None elements are dropped, so the string list ["a", null, "b"] comes back with two
            // elements and later indexes shift. Dictionaries drop such entries in the same way.
            if (std::holds_alternative<std::monostate>(element)) continue;
            CheckStored(a.Append(*record, std::move(element)), f, key);
          }
          break;
        case Shape::None: break;
      }
    }

    // Each step lifts the record by one version: data at 1 and a class at 3 run the upgrades for
    // 1, then 2. Versions without upgrades are passed over. Nested records have finished their own
    // upgrades by now.
    for (int32_t v = version; v < entry->NowVersion(); ++v) {
      auto it = entry->UpgradeDelegates.find(v);
      if (it == entry->UpgradeDelegates.end()) continue;
      for (const auto& upgrade : it->second) upgrade(v, record);
    }
    return record;
  }

 private:
  SerializableDataValue Value(const GameDataClassField& f, const JsonValue& v, int depth) const {
    if (!IsPlain(v)) {
      if (v.IsObject() && (f.ElementKind == Kind::Record || f.ElementKind == Kind::Object))
        return Record(v, *f.ElementHierarchy, depth + 1);
      // An array, or an object where no record is expected, reads as none instead of throwing.
      return {};
    }
    switch (f.ElementKind) {
      case Kind::String:
        // Without this test null would go through PlainText and turn into an empty string. Other
        // plain values become text: 12 reads as "12".
        if (v.IsNull()) return {};
        return PlainText(v);
      case Kind::Int:
      case Kind::Long: {
        int64_t n = 0;
        // Null can't be converted, so it throws for numbers and booleans, also inside a
        // collection, where a null string would just be dropped.
        if (!ToInt64(v, n)) ThrowConversion(v, f.ElementHierarchy->ClassName.c_str());
        // An Int beyond 32 bits is clamped, not refused: 3000000000 becomes 2147483647. A Long
        // keeps its full value.
        return f.ElementKind == Kind::Int ? detail::ClampToInt32(n) : n;
      }
      case Kind::Byte: {
        int64_t n = 0;
        // Bytes are not clamped: 256 and -1 throw. Rounding comes first, so 255.4 passes as 255.
        if (!ToInt64(v, n) || n < 0 || n > 255) ThrowConversion(v, "byte");
        return n;
      }
      case Kind::Float:
      case Kind::Double: {
        double d = 0;
        if (!ToDouble(v, d)) ThrowConversion(v, f.ElementHierarchy->ClassName.c_str());
        return d;
      }
      case Kind::Bool: {
        bool b = false;
        if (!ToBool(v, b)) ThrowConversion(v, "bool");
        return b;
      }
      case Kind::Enum: {
        if (UsesIntegerRule(f)) {
          int64_t n = 0;
          if (!ToInt64(v, n)) ThrowConversion(v, "enum");
          int32_t n32 = static_cast<int32_t>(detail::ClampToInt32(n));
          // An undefined number reads as none for an ordinary enum. Flags skip the test because a
          // combination of bits need not be a defined value itself.
          if (f.EnumInfo && !f.EnumInfo->IsFlags() && !f.EnumInfo->IsDefined(n32)) return {};
          return static_cast<int64_t>(n32);
        }
        std::string text = PlainText(v);
        int32_t n32 = 0;
        // Text that names no value reads as none and does not throw, so in a collection the
        // element is dropped.
        if (text.empty() || !f.EnumInfo || !f.EnumInfo->TryParse(text, n32)) return {};
        return static_cast<int64_t>(n32);
      }
      case Kind::Object:
      case Kind::Record:
      case Kind::Unsupported: return {};
    }
    return {};
  }

  const SerializableDataLibrary& lib_;
};

}  // namespace

// Returns true with no tree for a null record, and false when the record's class is unregistered
// or not marked as a record.
bool SerializableDataLibrary::SerializeToJsonObject(const SerializableDataBase* record,
                                                    Nullable<engine::json::JsonValue>& tree) const {
  tree.reset();
  if (!record) return true;
  const GameDataClassHierarchy* entry = GetDataClassHierarchyByType(typeid(*record));
  if (!entry || !entry->IsRecord) return false;
  tree = TreeWriter(*this).Record(record, entry, 0);
  return true;
}

bool SerializableDataLibrary::SerializeToJsonObjectAuto(const SerializableDataBase* record,
                                                        Nullable<engine::json::JsonValue>& tree) const {
  // With no declared class, an unregistered class gives an empty tree and still returns true, so
  // callers must look at the tree to tell.
  tree = TreeWriter(*this).Record(record, nullptr, 0);
  return true;
}

bool SerializableDataLibrary::SerializeFromJsonObject(const engine::json::JsonValue* tree, std::type_index declaredType,
                                                      std::shared_ptr<SerializableDataBase>& record) const {
  // Cleared first, so a false return or an exception leaves the caller with a null record. A null
  // tree counts as success.
  record.reset();
  if (!tree || tree->IsNull()) return true;
  const GameDataClassHierarchy* declared = GetDataClassHierarchyByType(declaredType);
  // BaseDataType is accepted without being marked as a record; the class name in the tree can then
  // pick the actual class.
  if (!declared || (!declared->IsRecord && declaredType != BaseDataType)) return false;
  if (!tree->IsObject()) throw SerializableDataException("Try to load '" + declared->ClassName + "', but is not an object");
  record = TreeReader(*this).Record(*tree, *declared, 0);
  return true;
}

// Returns null when the tree is no object or names no registered record class. Once the class is
// found, errors inside the record still throw.
std::shared_ptr<SerializableDataBase> SerializableDataLibrary::SerializeFromJsonObjectAuto(
    const engine::json::JsonValue& tree) const {
  if (!tree.IsObject()) return nullptr;
  const JsonValue* st = tree.Find(JsonReservedClassTypeKey);
  if (!st || !IsPlain(*st)) return nullptr;
  const GameDataClassHierarchy* entry = GetDataClassHierarchy(PlainText(*st));
  if (!entry || !entry->IsRecord) return nullptr;
  return TreeReader(*this).Record(tree, *entry, 0);
}

}  // namespace Kestrix::BaseGame
