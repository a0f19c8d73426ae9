/*
 * Converts objects to JSON and back, member by member. FindClass supplies the PlainClass of a
 * type: one registered through AddPlainClass, or a view built from the record library with the
 * members from AddRecordMember laid over it. WriteObject and ReadObject walk that view and call
 * the members' codecs; AccessorCodec calls back into them for nested objects. A PlainJsonContext
 * travels along with the settings, the depth and the path used in error texts. Registrations and
 * views share one Store under its mutex, and extra members must be added before a type's view is
 * first built.
 */
#include "foundation/plainjson/PlainJsonMapping.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "engine/text/NumberText.h"
#include "engine/text/TextHelpers.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataLibraryAccess.h"
#include "foundation/records/SerializableDataMemberTraits.h"

namespace Kestrix::BaseGame {

namespace {

using engine::json::JsonValue;
using engine::json::JsonValueKind;
using Shape = SerializableDataFieldCollectionType;
using Kind = SerializableDataElementKind;
using Method = SerializableDataFieldAttribute::SerializeMethod;
using Result = SerializableDataMemberAccessor::Result;

// Two path segments per nested record (member and element), as deep as records go.
constexpr int kMaxDepth = 2 * SerializableDataLibrary::MaxRecordDepth;

// Falls back to the raw type name when demangling fails. The buffer comes from malloc, so it is
// released with free, which accepts the null of a failed call.
std::string TypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

// The value as error texts show it, kept short.
std::string ValueText(const JsonValue& v) {
  if (v.IsNull()) return "{null}";
  std::string text = v.ToString();
  // A text of 61 bytes becomes its first 57 and three dots, 60 in all.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

// Folds ASCII letters only, so names that differ in the case of an accented letter stay different.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && engine::text::AsciiToLower(a) == engine::text::AsciiToLower(b);
}

// An exact match wins even when a case variant comes first: looking for "tag" in {"Tag":1,"tag":2}
// gives 2. Without an exact match, caseInsensitive takes the first variant in member order.
const JsonValue* FindMember(const JsonValue& object, const std::string& name, bool caseInsensitive) {
  if (const JsonValue* v = object.Find(name)) return v;
  if (!caseInsensitive) return nullptr;
  for (const auto& m : object.Members())
    if (SameIgnoringCase(m.name, name)) return &m.value;
  return nullptr;
}

// Registry shared by the whole process. The mutex is recursive because factories run while it is
// held and may come back into the registry on the same thread.
struct Store {
  std::recursive_mutex mutex;
  std::vector<PlainJsonMapping::ClassFactory> factories;
  size_t built = 0;
  std::unordered_map<std::type_index, std::unique_ptr<PlainClass>> plainClasses;
  std::unordered_map<std::string, const PlainClass*> plainByName;
  // Extra members by record type. They are read while a view is being built, so one added
  // afterwards does not reach a view that already exists.
  std::unordered_map<std::type_index, std::vector<PlainMember>> recordMembers;
  // Held through unique_ptr so that the pointers FindClass hands out survive a rehash of the map.
  std::unordered_map<std::type_index, std::unique_ptr<PlainClass>> recordViews;

  // Builds the classes registered since the last call. The index built moves on before the factory
  // runs, so a nested call starts with the next factory instead of running the same one again.
  void BuildPending() {
    while (built < factories.size()) {
      auto view = std::make_unique<PlainClass>(factories[built++]());
      // Done before the move below empties view. If two classes share a name, emplace keeps the
      // first.
      plainByName.emplace(view->name, view.get());
      plainClasses[view->type] = std::move(view);
    }
  }
};

// A local static is constructed on first use, so registrations made during static initialization
// of other files already find it ready.
Store& TheStore() {
  static Store store;
  return store;
}

// Derives a plain view from a record declaration: first the registered fields, then the extra
// members of the type and its bases laid over them, and finally the members still without a codec
// are removed.
std::unique_ptr<PlainClass> BuildRecordView(const GameDataClassHierarchy& entry, const Store& store) {
  auto view = std::make_unique<PlainClass>();
  view->name = entry.ClassName;
  view->type = entry.ClassType;
  view->isRecord = true;
  // Without a declaration create stays empty, and ReadObject then refuses to make an instance.
  if (auto declaration = entry.Declaration) view->create = [declaration] { return declaration->Create(); };

  // Members the record layer cannot reach keep their place for a KX_PLAIN of the same member.
  for (const auto& [key, f] : entry.ClassFields) {
    PlainMemberShape s;
    s.shape = f.CollectionType;
    s.kind = f.ElementKind;
    s.elementType = f.FieldSingleType;
    s.enumMethod = f.DataFieldAttribute->EnumSerializeMethod();
    s.accessor = f.Accessor;
    // The JSON name is the member's own name; the record key in key plays no part. The codec may
    // be null at this point.
    view->members.push_back(PlainMember{f.MemberName, f.MemberName, MakeAccessorCodec(std::move(s))});
  }
  // The record's own type comes first, then its bases, so extras declared on a base also reach
  // derived records.
  std::vector<std::type_index> chain{entry.ClassType};
  chain.insert(chain.end(), entry.BaseTypes.begin(), entry.BaseTypes.end());
  for (std::type_index type : chain) {
    auto it = store.recordMembers.find(type);
    if (it == store.recordMembers.end()) continue;
    for (const PlainMember& extra : it->second) {
      bool placed = false;
      for (PlainMember& m : view->members) {
        // A match by member name or by JSON name replaces the entry in place, which keeps its
        // position in the output; an extra that matches nothing goes to the end.
        if (m.memberName == extra.memberName || m.name == extra.name) {
          m = extra;
          placed = true;
          break;
        }
      }
      if (!placed) view->members.push_back(extra);
    }
  }
  // WriteObject and ReadMembers call the codec without a null check, so entries without one must
  // not remain.
  std::erase_if(view->members, [](const PlainMember& m) { return !m.codec; });
  return view;
}

// The class a "$type" names, if it is declared and fits the declared type.
const PlainClass* ResolveTypeName(const std::string& name, std::type_index declaredType, PlainJsonContext& context) {
  auto lib = CurrentSerializableDataLibrary();
  // Records are tried first, so a record takes precedence over a plain class of the same name.
  if (const GameDataClassHierarchy* named = lib->GetDataClassHierarchy(name); named && named->IsRecord) {
    const GameDataClassHierarchy* declared = lib->GetDataClassHierarchyByType(declaredType);
    // Keeps the JSON from putting an object of an unrelated class into a member: the named record
    // must be the declared one or derive from it.
    if (!declared || !named->IsSameOrDerivedFrom(*declared))
      context.Fail("Type specified in JSON '" + name + "' is not compatible with '" + TypeName(declaredType) + "'.");
    return PlainJsonMapping::FindClass(named->ClassType);
  }
  const PlainClass* plain = nullptr;
  {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.BuildPending();
    auto it = store.plainByName.find(name);
    if (it != store.plainByName.end()) plain = it->second;
  }
  if (!plain) context.Fail("Type specified in JSON '" + name + "' was not resolved.");
  // Plain classes have no inheritance check: the name must give exactly the declared type, unless
  // any SerializableDataBase is accepted.
  if (plain->type != declaredType && declaredType != std::type_index(typeid(SerializableDataBase)))
    context.Fail("Type specified in JSON '" + name + "' is not compatible with '" + TypeName(declaredType) + "'.");
  return plain;
}

// Codec that reaches a member through its accessor. The shape decides between single value, list
// and map; the kind decides how one element is converted.
class AccessorCodec final : public PlainMemberCodec {
 public:
  explicit AccessorCodec(PlainMemberShape shape) : s_(std::move(shape)) {}

  bool IsNone(const SerializableDataBase& owner) const override {
    // A single value counts as none when the accessor yields the empty variant; collections answer
    // for themselves.
    if (s_.shape == Shape::Single) return std::holds_alternative<std::monostate>(s_.accessor->Get(owner));
    return s_.accessor->IsNone(owner);
  }

  JsonValue Write(const SerializableDataBase& owner, PlainJsonContext& context) const override {
    const SerializableDataMemberAccessor& a = *s_.accessor;
    switch (s_.shape) {
      case Shape::Single: return WriteElement(a.Get(owner), context);
      case Shape::Array: {
        // A null list is written as null and an empty one as [], so the difference survives a
        // round trip.
        if (a.IsNone(owner)) return nullptr;
        JsonValue list = JsonValue::MakeArray();
        for (size_t i = 0, n = a.Count(owner); i < n; ++i) {
          // The scope adds the index to the path, so an error in the first element of conf is
          // reported at "conf[0]".
          PlainJsonContext::Scope scope(context, "[" + std::to_string(i) + "]");
          list.Append(WriteElement(a.GetElement(owner, i), context));
        }
        return list;
      }
      case Shape::Hash: {
        if (a.IsNone(owner)) return nullptr;
        JsonValue map = JsonValue::MakeObject();
        for (size_t i = 0, n = a.Count(owner); i < n; ++i) {
          std::string key = a.GetKey(owner, i);
          PlainJsonContext::Scope scope(context, key);
          map.Set(key, WriteElement(a.GetElement(owner, i), context));
        }
        return map;
      }
      case Shape::None: break;
    }
    return nullptr;
  }

  void Read(SerializableDataBase& owner, const JsonValue& value, PlainJsonContext& context) const override {
    const SerializableDataMemberAccessor& a = *s_.accessor;
    switch (s_.shape) {
      case Shape::Single:
        // The current value goes along so that, without replaceOnRead, a nested record can be
        // filled in place instead of being created anew.
        Check(a.Set(owner, ReadElement(value, a.Get(owner), context)), context);
        return;
      case Shape::Array: {
        if (value.IsNull()) return a.Reset(owner);
        if (!value.IsArray()) Mismatch(value, "List<" + ElementLabel() + ">", context);
        // Every element first, so that a bad one leaves the list as it was.
        std::vector<SerializableDataValue> items;
        for (size_t i = 0; i < value.Size(); ++i) {
          PlainJsonContext::Scope scope(context, "[" + std::to_string(i) + "]");
          // Elements are read with no existing value, so records in a list are new objects even
          // when the list is merged.
          items.push_back(ReadElement(value.At(i), {}, context));
        }
        // With [1,2] in the member and [3] in the JSON, replacing gives [3] and merging gives
        // [1,2,3].
        if (context.Settings().replaceOnRead || a.IsNone(owner)) a.SetEmpty(owner);
        for (auto& item : items) Check(a.Append(owner, std::move(item)), context);
        return;
      }
      case Shape::Hash: {
        if (value.IsNull()) return a.Reset(owner);
        if (!value.IsObject()) Mismatch(value, "Dictionary<string, " + ElementLabel() + ">", context);
        std::vector<std::pair<std::string, SerializableDataValue>> entries;
        // Merging starts from the entries already there: {a:1,b:2} read with {b:3,c:4} gives a:1,
        // b:3, c:4, while replacing gives b:3, c:4.
        if (!context.Settings().replaceOnRead && !a.IsNone(owner))
          for (size_t i = 0, n = a.Count(owner); i < n; ++i) entries.emplace_back(a.GetKey(owner, i), a.GetElement(owner, i));
        for (const auto& m : value.Members()) {
          PlainJsonContext::Scope scope(context, m.name);
          SerializableDataValue element = ReadElement(m.value, {}, context);
          // A key already collected keeps its position and takes the new value. The search is
          // linear, so the cost grows with the square of the map's size.
          auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == m.name; });
          if (same != entries.end())
            same->second = std::move(element);
          else
            entries.emplace_back(m.name, std::move(element));
        }
        // The map is emptied after all elements have been converted, so a failed conversion leaves
        // the old map untouched.
        a.SetEmpty(owner);
        for (auto& [key, element] : entries) Check(a.Add(owner, key, std::move(element)), context);
        return;
      }
      case Shape::None: return;
    }
  }

  // Gives the member a fresh value of its declared type. Collections become empty rather than
  // null; a kind that cannot be constructed fails.
  void SetNew(SerializableDataBase& owner, PlainJsonContext& context) const override {
    const SerializableDataMemberAccessor& a = *s_.accessor;
    if (s_.shape != Shape::Single) return a.SetEmpty(owner);
    switch (s_.kind) {
      // A text has no value of its own but none, which is also what a cache
      // entry leaves out; reading it back must not fail.
      case Kind::String: Check(a.Set(owner, {}), context); return;
      case Kind::Object: context.Fail("Type '" + ElementLabel() + "' has no argument-less construction.");
      case Kind::Record: {
        const PlainClass* view = PlainJsonMapping::FindClass(s_.elementType);
        std::shared_ptr<SerializableDataBase> fresh = view && view->create ? view->create() : nullptr;
        // Covers an undeclared class, one without create and a create that returns null.
        if (!fresh) context.Fail("Type '" + ElementLabel() + "' has no argument-less construction.");
        Check(a.Set(owner, std::move(fresh)), context);
        return;
      }
      default: Check(a.Set(owner, {}), context); return;
    }
  }

  // Moves one member's value from one object to another of the same layout. The two must be
  // different objects, because the owner's collection is emptied before the source is read.
  void Take(SerializableDataBase& owner, SerializableDataBase& from) const override {
    const SerializableDataMemberAccessor& a = *s_.accessor;
    if (s_.shape == Shape::Single) {
      a.Set(owner, a.Get(from));
      return;
    }
    // Keeps a null collection null instead of turning it into an empty one.
    if (a.IsNone(from)) return a.Reset(owner);
    a.SetEmpty(owner);
    for (size_t i = 0, n = a.Count(from); i < n; ++i) {
      if (s_.shape == Shape::Array)
        a.Append(owner, a.GetElement(from, i));
      else
        a.Add(owner, a.GetKey(from, i), a.GetElement(from, i));
    }
  }

 private:
  // Null for a member that is no enum and for an enum that was never declared; the callers handle
  // both.
  const EnumDeclarationBase* Enum() const {
    return s_.kind == Kind::Enum ? SerializableDataDeclarations::FindEnum(s_.elementType) : nullptr;
  }

  // True when an enum is written as a number: by explicit AsInt, or under Auto for flags, whose
  // combined values need not have a name of their own.
  bool IntegerRule() const {
    const EnumDeclarationBase* e = Enum();
    return s_.enumMethod == Method::AsInt || (s_.enumMethod == Method::Auto && e && e->IsFlags());
  }

  // Type name for error texts: the built-in word, the declared enum or class name, or the C++ type
  // name as a last resort.
  std::string ElementLabel() const {
    switch (s_.kind) {
      case Kind::Int: return "int";
      case Kind::Long: return "long";
      case Kind::Byte: return "byte";
      case Kind::Bool: return "bool";
      case Kind::Float: return "float";
      case Kind::Double: return "double";
      case Kind::String: return "string";
      case Kind::Object: return "object";
      default: break;
    }
    if (const EnumDeclarationBase* e = Enum()) return e->FullName();
    if (const PlainClass* view = PlainJsonMapping::FindClass(s_.elementType)) return view->name;
    return TypeName(s_.elementType);
  }

  [[noreturn]] void Mismatch(const JsonValue& v, const std::string& type, PlainJsonContext& context) const {
    context.Fail("Error converting value " + ValueText(v) + " to type '" + type + "'.");
  }

  // Turns a refused accessor call into an exception that carries the current path.
  void Check(Result r, PlainJsonContext& context) const {
    if (r != Result::Ok) context.Fail("Value does not fit type '" + ElementLabel() + "'.");
  }

  JsonValue WriteElement(const SerializableDataValue& v, PlainJsonContext& context) const {
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    switch (s_.kind) {
      case Kind::Int:
      case Kind::Long:
      case Kind::Byte: return std::get<int64_t>(v);
      case Kind::Enum: {
        int64_t n = std::get<int64_t>(v);
        const EnumDeclarationBase* e = Enum();
        // An undeclared enum has no names to write, so its number goes out instead.
        if (IntegerRule() || !e) return n;
        return e->ToText(static_cast<int32_t>(n));
      }
      // The variant carries floats as double. Narrowing back avoids digits the float never had,
      // such as 0.1 turning into 0.10000000149011612.
      case Kind::Float: return static_cast<float>(std::get<double>(v));
      case Kind::Double: return std::get<double>(v);
      case Kind::Bool: return std::get<bool>(v);
      case Kind::String: return std::get<std::string>(v);
      case Kind::Object:
      case Kind::Record:
        // The declared type goes along so that WriteObject can add a type name when the object is
        // of another class.
        return PlainJsonMapping::WriteObject(std::get<std::shared_ptr<SerializableDataBase>>(v).get(), s_.elementType,
                                             context);
      case Kind::Unsupported: break;
    }
    return nullptr;
  }

  // Integers come as integers, or as numbers with nothing after the point.
  int64_t ReadInteger(const JsonValue& v, int64_t lo, int64_t hi, PlainJsonContext& context) const {
    int64_t n = 0;
    if (v.Kind() == JsonValueKind::Integer && !v.IsOversizedInteger()) {
      n = v.AsInt64();
    } else if (v.Kind() == JsonValueKind::Float || v.Kind() == JsonValueKind::Double) {
      double d = v.AsDouble();
      // Takes 3.0 but not 3.5. The upper test uses >= because the largest int64 has no exact
      // double and would round up to 2^63, and casting a value outside the range is undefined.
      if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        Mismatch(v, ElementLabel(), context);
      n = static_cast<int64_t>(d);
    } else {
      Mismatch(v, ElementLabel(), context);
    }
    // Second check for the narrower kinds: 5000000000 passes as an integer but fails for an int,
    // and 256 fails for a byte.
    if (n < lo || n > hi) context.Fail("Value " + ValueText(v) + " is out of the range of type '" + ElementLabel() + "'.");
    return n;
  }

  SerializableDataValue ReadElement(const JsonValue& v, const SerializableDataValue& existing,
                                    PlainJsonContext& context) const {
    constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
    constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
    switch (s_.kind) {
      case Kind::Int: return ReadInteger(v, kInt32Min, kInt32Max, context);
      case Kind::Long: return ReadInteger(v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), context);
      case Kind::Byte: return ReadInteger(v, 0, 255, context);
      case Kind::Enum: {
        // A number is checked against the int32 range but not against the declared members, so
        // values without a name and flag combinations are accepted.
        if (!v.IsString()) return ReadInteger(v, kInt32Min, kInt32Max, context);
        const EnumDeclarationBase* e = Enum();
        int32_t n = 0;
        if (e && e->TryParse(v.AsString(), n)) return static_cast<int64_t>(n);
        // If TryParse rejects "referralcode", this search still finds ReferralCode and gives 3.
        if (e)
          for (const auto& [name, value] : e->Members())
            if (SameIgnoringCase(name, v.AsString())) return static_cast<int64_t>(value);
        context.Fail("Requested value '" + v.AsString() + "' was not found in '" + ElementLabel() + "'.");
      }
      case Kind::Float:
      case Kind::Double: {
        // Not-a-number and the infinities are written as the strings "NaN", "Infinity" and "-Infinity".
        if (v.IsString()) {
          if (auto d = engine::text::ParseDouble(v.AsString())) return *d;
        } else if (v.IsNumber() && !v.IsOversizedInteger()) {
          return v.AsDouble();
        }
        Mismatch(v, ElementLabel(), context);
      }
      case Kind::Bool:
        // Strict: neither 0 and 1 nor the text "true" is taken for a bool.
        if (v.Kind() != JsonValueKind::Boolean) Mismatch(v, "bool", context);
        return v.AsBool();
      case Kind::String:
        // Null is a valid string value, whereas the number, bool and enum kinds reject it.
        if (v.IsNull()) return {};
        if (!v.IsString()) Mismatch(v, "string", context);
        return v.AsString();
      case Kind::Object:
      case Kind::Record: {
        // Gives null when existing holds no object, as it does for list and map elements.
        const auto* current = std::get_if<std::shared_ptr<SerializableDataBase>>(&existing);
        auto read = PlainJsonMapping::ReadObject(v, s_.elementType, current ? *current : nullptr, context);
        // A null object is passed on as the empty variant, not as a variant holding a null
        // pointer.
        if (!read) return {};
        return read;
      }
      case Kind::Unsupported: break;
    }
    return {};
  }

  PlainMemberShape s_;
};

}  // namespace

// Joins the open scopes into one text; the segments game, conf, [0] and tag give
// "game.conf[0].tag". An index follows its list without a dot.
std::string PlainJsonContext::Path() const {
  std::string path;
  for (const std::string& segment : m_Path) {
    if (!path.empty() && segment.front() != '[') path += '.';
    path += segment;
  }
  return path;
}

PlainJsonContext::Scope::Scope(PlainJsonContext& context, std::string segment) : m_Context(context) {
  // Checked before depth and path change: a constructor that throws gets no destructor call, so
  // nothing would undo the change. The reported path is therefore that of the enclosing value.
  if (context.m_Depth >= kMaxDepth) context.Fail("Values are nested deeper than " + std::to_string(kMaxDepth) + " levels.");
  ++context.m_Depth;
  context.m_Path.push_back(std::move(segment));
}

// Also runs while an exception unwinds, so after a skipped member the path and depth are back
// where they were.
PlainJsonContext::Scope::~Scope() {
  --m_Context.m_Depth;
  m_Context.m_Path.pop_back();
}

// Returns null for a member that cannot be reached this way; callers have to drop or replace such
// an entry.
std::shared_ptr<const PlainMemberCodec> MakeAccessorCodec(PlainMemberShape shape) {
  if (shape.kind == Kind::Unsupported || shape.shape == Shape::None || !shape.accessor) return nullptr;
  return std::make_shared<AccessorCodec>(std::move(shape));
}

// Searches by the C++ member name, which an extra member may have alongside a different JSON name.
const PlainMember* PlainClass::FindByMemberName(std::string_view memberName) const {
  for (const PlainMember& m : members)
    if (m.memberName == memberName) return &m;
  return nullptr;
}

// Finds the view of a type, building a record's view on first request and keeping it from then on.
// Null means the type is neither a plain class nor a declared record.
const PlainClass* PlainJsonMapping::FindClass(std::type_index type) {
  // The registry first: building it runs record declarations, which add their
  // KX_PLAIN members under the store's lock.
  auto lib = CurrentSerializableDataLibrary();
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  store.BuildPending();
  // A plain class comes before a record view of the same type.
  if (auto it = store.plainClasses.find(type); it != store.plainClasses.end()) return it->second.get();
  if (auto it = store.recordViews.find(type); it != store.recordViews.end()) return it->second.get();
  const GameDataClassHierarchy* entry = lib->GetDataClassHierarchyByType(type);
  if (!entry || !entry->IsRecord) return nullptr;
  auto& view = store.recordViews[type];
  view = BuildRecordView(*entry, store);
  return view.get();
}

// Queues the factory without running it; the class is built at the next lookup, so the order of
// registrations does not matter at this point.
void PlainJsonMapping::AddPlainClass(ClassFactory factory) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  store.factories.push_back(std::move(factory));
}

// Registering the same JSON name again for a type replaces the earlier member, so repeating a
// declaration adds no duplicate.
void PlainJsonMapping::AddRecordMember(std::type_index recordType, PlainMember member) {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  auto& members = store.recordMembers[recordType];
  for (PlainMember& m : members) {
    if (m.name == member.name) {
      m = std::move(member);
      return;
    }
  }
  members.push_back(std::move(member));
}

// Writes the object by its runtime class, recursing through the members' codecs; a null pointer
// becomes JSON null.
JsonValue PlainJsonMapping::WriteObject(const SerializableDataBase* object, std::type_index declaredType,
                                        PlainJsonContext& context) {
  if (!object) return nullptr;
  const PlainClass* view = FindClass(typeid(*object));
  // An undeclared subclass is written as its declared type: without a type name and without the
  // members it adds.
  if (!view) view = FindClass(declaredType);
  if (!view) context.Fail("Type '" + TypeName(typeid(*object)) + "' is not declared for the plain mapping.");
  JsonValue out = JsonValue::MakeObject();
  // Set before the members. A reader that knows the declared type needs the name only where the
  // class differs from it.
  if (context.Settings().typeNames && view->type != declaredType) out.Set(TypeNameKey, view->name);
  for (const PlainMember& m : view->members) {
    PlainJsonContext::Scope scope(context, m.name);
    out.Set(m.name, m.codec->Write(*object, context));
  }
  return out;
}

// Reads one object: settles its class from the declared type or the type name in the JSON, picks
// or creates the target, then fills it. JSON null gives a null pointer.
std::shared_ptr<SerializableDataBase> PlainJsonMapping::ReadObject(const JsonValue& value, std::type_index declaredType,
                                                                   std::shared_ptr<SerializableDataBase> existing,
                                                                   PlainJsonContext& context) {
  if (value.IsNull()) return nullptr;
  const PlainClass* view = FindClass(declaredType);
  auto label = [&] { return view ? view->name : TypeName(declaredType); };
  if (!value.IsObject()) context.Fail("Error converting value " + ValueText(value) + " to type '" + label() + "'.");
  // With typeNames off, a type name in the JSON has no influence and the declared type is used.
  if (context.Settings().typeNames) {
    if (const JsonValue* name = value.Find(TypeNameKey)) {
      if (!name->IsString()) context.Fail("Type name in JSON must be a string.");
      view = ResolveTypeName(name->AsString(), declaredType, context);
    }
  }
  // Tested after the type name, because the JSON may name a usable class where the declared type
  // has no view.
  if (!view) context.Fail("Type '" + label() + "' is not declared for the plain mapping.");
  std::shared_ptr<SerializableDataBase> target;
  const SerializableDataBase* current = existing.get();
  // The existing object is filled in place when merging and when its class is exactly the wanted
  // one; otherwise a new object is made and the old one is left alone.
  if (current && !context.Settings().replaceOnRead && std::type_index(typeid(*current)) == view->type) {
    target = std::move(existing);
  } else {
    if (view->create) target = view->create();
    if (!target) context.Fail("Could not create an instance of type '" + view->name + "'.");
  }
  ReadMembers(*view, value, *target, context);
  return target;
}

// Goes by the members of the view, not those of the JSON: unknown names are ignored, and members
// missing from the JSON keep their value.
void PlainJsonMapping::ReadMembers(const PlainClass& view, const JsonValue& value, SerializableDataBase& target,
                                   PlainJsonContext& context) {
  for (const PlainMember& m : view.members) {
    const JsonValue* v = FindMember(value, m.name, context.Settings().caseInsensitive);
    if (!v) continue;
    if (context.Settings().ignoreErrors) {
      // Caught per member at each level, so a bad field inside a nested object costs that field
      // and not the whole object. A bad list element costs the whole list.
      try {
        PlainJsonContext::Scope scope(context, m.name);
        m.codec->Read(target, *v, context);
      } catch (const PlainJsonException&) {
        // Skipped; the member keeps its value.
      }
    } else {
      PlainJsonContext::Scope scope(context, m.name);
      m.codec->Read(target, *v, context);
    }
  }
}

JsonValue PlainJsonMapping::ToTree(const SerializableDataBase* object, std::type_index declaredType,
                                   const PlainJsonSettings& settings) {
  PlainJsonContext context(settings);
  return WriteObject(object, declaredType, context);
}

// With ignoreErrors, a failure at the top level, such as a value that is no object or an unknown
// type name, gives null instead of an exception.
std::shared_ptr<SerializableDataBase> PlainJsonMapping::FromTree(const JsonValue& tree, std::type_index declaredType,
                                                                 const PlainJsonSettings& settings) {
  PlainJsonContext context(settings);
  if (!settings.ignoreErrors) return ReadObject(tree, declaredType, nullptr, context);
  try {
    return ReadObject(tree, declaredType, nullptr, context);
  } catch (const PlainJsonException&) {
    return nullptr;
  }
}

// Fills an existing object by its runtime class and does not look at a type name. Errors at the
// top level throw even with ignoreErrors, and a JSON null is one of them.
void PlainJsonMapping::Populate(const JsonValue& tree, SerializableDataBase& target, const PlainJsonSettings& settings) {
  PlainJsonContext context(settings);
  const PlainClass* view = FindClass(typeid(target));
  if (!view) context.Fail("Type '" + TypeName(typeid(target)) + "' is not declared for the plain mapping.");
  if (!tree.IsObject()) context.Fail("Error converting value " + ValueText(tree) + " to type '" + view->name + "'.");
  ReadMembers(*view, tree, target, context);
}

// Builds the complete tree before making text, so a member that fails to convert throws and no
// partial text is returned.
std::string PlainJsonMapping::Serialize(const SerializableDataBase* object, std::type_index declaredType,
                                        const PlainJsonSettings& settings) {
  return ToTree(object, declaredType, settings).ToString(settings.indented);
}

}  // namespace Kestrix::BaseGame
