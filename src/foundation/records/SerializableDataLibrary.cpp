/*
 * Builds the registry of record classes and answers lookups into it by wire name and by C++ type.
 * Construction runs in fixed phases: built-in kinds and enumerations, then an index of
 * declarations by type, then an entry for each class with a descriptor, and last ResolveElements,
 * which links fields to entries and makes the read, write and lookup tables. Entries refer to each
 * other by raw pointer, so a pointer handed out by a lookup holds only while its library lives.
 * Lookups try the fast tables first and fall back to the dictionaries.
 */
#include "foundation/records/SerializableDataLibrary.h"

#include "foundation/records/RecordReadTable.h"
#include "foundation/records/RecordWriteTable.h"

#include <unordered_set>

#include "engine/json/JsonTextWriter.h"

namespace Kestrix::BaseGame {

// ResolveElements fetches the "object" entry with at() under this type, so it must stay the type
// listed for "object" in kBuiltInKinds.
const std::type_index SerializableDataLibrary::BaseDataType = typeid(SerializableDataBase);
std::atomic<std::shared_ptr<SerializableDataLibrary>> SerializableDataLibrary::s_Instance;

namespace {

struct BuiltInKind {
  const char* name;
  std::type_index type;
};

// The types must equal what ElementTraits<X>::Type() reports for the same kind: text is keyed by
// Nullable<std::string>, not by std::string, and "object" by the record base class.
const BuiltInKind kBuiltInKinds[] = {
    {"int", typeid(int32_t)},  {"long", typeid(int64_t)}, {"string", typeid(Nullable<std::string>)},
    {"bool", typeid(bool)},    {"float", typeid(float)},  {"double", typeid(double)},
    {"byte", typeid(uint8_t)}, {"object", typeid(SerializableDataBase)},
};

// Gives null for enumerations, records and unsupported elements. ResolveElements handles those
// three before it calls this, because a null name cannot be looked up.
const char* BuiltInNameOf(SerializableDataElementKind kind) {
  switch (kind) {
    case SerializableDataElementKind::Int: return "int";
    case SerializableDataElementKind::Long: return "long";
    case SerializableDataElementKind::String: return "string";
    case SerializableDataElementKind::Bool: return "bool";
    case SerializableDataElementKind::Float: return "float";
    case SerializableDataElementKind::Double: return "double";
    case SerializableDataElementKind::Byte: return "byte";
    case SerializableDataElementKind::Object: return "object";
    default: return nullptr;
  }
}

}  // namespace

// The library is complete before the exchange, so another thread sees either the old registry or a
// finished new one. Holders of the old shared_ptr keep that registry, and the entries they took
// from it, alive.
std::shared_ptr<SerializableDataLibrary> SerializableDataLibrary::CreateInsance(const DeclarationList& additionalClasses) {
  auto library = std::make_shared<SerializableDataLibrary>(additionalClasses);
  s_Instance.exchange(library);
  return library;
}

std::shared_ptr<SerializableDataLibrary> SerializableDataLibrary::Instance() { return s_Instance.load(); }

// The order matters. Built-in kinds go first, so a class that claims a name such as "int" is the
// one rejected. Enumerations precede classes because LoadGameDataFields calls FindEnum.
SerializableDataLibrary::SerializableDataLibrary(const DeclarationList& additionalClasses, bool includeProgram) {
  m_EnumHierarchy.ClassName = "enum";

  for (const BuiltInKind& kind : kBuiltInKinds) {
    auto entry = std::make_shared<GameDataClassHierarchy>();
    entry->ClassName = kind.name;
    entry->ClassType = kind.type;
    AddHierachyType(std::move(entry), kind.name);
  }

  for (const auto& e : SerializableDataDeclarations::Enums()) m_Enums.emplace(e->Type(), e);

  // Each declaration is scanned once, the program's first, then the additional ones.
  DeclarationList all;
  // Compares declaration objects, not types: the same object listed twice is skipped, while two
  // different objects with a descriptor for one type both reach AddHierachyType, which throws.
  std::unordered_set<const ClassDeclarationBase*> seen;
  if (includeProgram)
    for (auto& d : SerializableDataDeclarations::Classes())
      if (seen.insert(d.get()).second) all.push_back(d);
  for (auto& d : additionalClasses)
    if (d && seen.insert(d.get()).second) all.push_back(d);

  // Filled completely before the first LoadGameDataType, so a derived class may be declared ahead
  // of its base and still find it.
  for (const auto& d : all) m_Declarations.emplace(d->Type(), d);
  for (const auto& d : all) LoadGameDataType(d);
  ResolveElements();
}

// Both checks come before the first insertion, so a rejected entry leaves the name list and the
// dictionaries as they were. A wire name and a C++ type can each be registered once.
void SerializableDataLibrary::AddHierachyType(std::shared_ptr<GameDataClassHierarchy> entry,
                                             const std::string& qualifiedName) {
  auto byName = ClassHierarchyDictionary.find(entry->ClassName);
  if (byName != ClassHierarchyDictionary.end())
    throw SerializableDataException(entry->ClassName + ":" + qualifiedName + " is already registered by " +
                                    m_QualifiedNames[entry->ClassName] + " in Serializable data lib");
  auto byType = TypedClassHierarchyDictionary.find(entry->ClassType);
  if (byType != TypedClassHierarchyDictionary.end())
    throw SerializableDataException(qualifiedName + " is declared twice, as " + byType->second->ClassName +
                                    " and " + entry->ClassName + ", in Serializable data lib");
  m_RegisteredNames.push_back(entry->ClassName);
  m_QualifiedNames.emplace(entry->ClassName, qualifiedName);
  TypedClassHierarchyDictionary.emplace(entry->ClassType, entry);
  ClassHierarchyDictionary.emplace(entry->ClassName, std::move(entry));
}

// Registers one class, or quietly skips it when neither it nor a declared base supplies a
// descriptor.
void SerializableDataLibrary::LoadGameDataType(const std::shared_ptr<const ClassDeclarationBase>& declaration) {
  // Own descriptor, or the nearest inheritable one of a declared base.
  std::shared_ptr<const SerializableDataClassAttribute> attribute = declaration->Attribute();
  std::vector<std::type_index> bases;
  for (auto base = declaration->BaseType(); base;) {
    // Recorded before the search, so a base without a declaration is still listed, but the walk
    // ends there. If C derives from B and B is not declared, the result is just B, whatever B
    // derives from.
    bases.push_back(*base);
    auto it = m_Declarations.find(*base);
    if (it == m_Declarations.end()) break;
    if (!attribute && it->second->Attribute() && it->second->Attribute()->Inherited())
      attribute = it->second->Attribute();
    base = it->second->BaseType();
  }
  if (!attribute) return;

  // Abstract classes are exempt: they get an entry, so fields can refer to them, without needing a
  // constructor.
  if (!declaration->IsAbstract() && !declaration->IsDefaultConstructible())
    throw SerializableDataException("ClassType:" + declaration->FullName() +
                                    " don't have constructor with no parameters");

  auto entry = std::make_shared<GameDataClassHierarchy>();
  const Nullable<std::string>& name = attribute->ClassName();
  entry->ClassName = name && !name->empty() ? *name : declaration->ShortName();
  entry->ClassType = declaration->Type();
  entry->ClassAttribute = attribute;
  entry->Declaration = declaration;
  entry->BaseTypes = std::move(bases);
  entry->IsRecord = true;
  LoadGameDataFields(*entry, *declaration);
  // Both vectors are filled in ClassFields order, so position i of one describes position i of the
  // other. The keys are views of the strings held by ClassFields.
  std::vector<std::string_view> keys;
  std::vector<bool> everyVersion;
  for (const auto& [key, field] : entry->ClassFields) {
    keys.push_back(key);
    const auto& attribute = *field.DataFieldAttribute;
    // True for a field present in all versions. FromVersion 1 with DeprecatedVersion 0 gives true;
    // FromVersion 3, or DeprecatedVersion 5, gives false.
    everyVersion.push_back(attribute.FromVersion() <= 1 && attribute.DeprecatedVersion() == 0);
  }
  entry->KeyTable = RecordKeyTable(keys, everyVersion);
  LoadUpgradeDelegates(*entry, *declaration);
  AddHierachyType(std::move(entry), declaration->QualifiedName());
}

void SerializableDataLibrary::LoadGameDataFields(GameDataClassHierarchy& entry,
                                                 const ClassDeclarationBase& declaration) const {
  // The class itself comes first, then its bases, nearest first, up to the first base without a
  // declaration.
  std::vector<const ClassDeclarationBase*> chain{&declaration};
  for (auto base = declaration.BaseType(); base;) {
    auto it = m_Declarations.find(*base);
    if (it == m_Declarations.end()) break;
    chain.push_back(it->second.get());
    base = it->second->BaseType();
  }

  auto add = [&](const ClassDeclarationBase& owner, const SerializableDataMemberDeclaration& m) {
    GameDataClassField field;
    field.CollectionType = m.shape;
    field.FieldSingleType = m.elementType;
    field.ElementKind = m.kind;
    field.DataFieldAttribute = m.attribute;
    field.MemberName = m.memberName;
    field.IsProperty = m.isProperty;
    field.IntKeyed = m.intKeyed;
    field.Accessor = m.accessor;
    field.Store = m.store;
    // Stays null when the enumeration has no declaration of its own.
    if (m.kind == SerializableDataElementKind::Enum) field.EnumInfo = FindEnum(m.elementType);
    const std::string& key = m.attribute->FieldName();
    engine::json::AppendEscaped(field.EscapedKey, key);
    // Fields and properties share one set of keys. A field of a derived class may not reuse the
    // key of a base field, and a property may not reuse that of a field.
    if (const GameDataClassField* other = entry.ClassFields.Find(key))
      throw SerializableDataException(entry.ClassName + ": key '" + key + "' of member " + owner.FullName() +
                                      "::" + m.memberName + " is already used by member " + other->MemberName +
                                      " in Serializable data lib");
    entry.ClassFields.Add(key, std::move(field));
  };

  for (const ClassDeclarationBase* d : chain)
    for (const auto& m : d->Fields())
      if (m.shape != SerializableDataFieldCollectionType::None) add(*d, m);

  // A property redeclared by a derived class is listed once, where the most
  // derived class declares it.
  std::unordered_set<std::string> derivedProperties;
  for (const ClassDeclarationBase* d : chain) {
    // Held apart until the class is finished. If "hp" went into derivedProperties at once, a
    // second "hp" in the same class would be skipped silently; this way it reaches add and throws,
    // while a base's "hp" is skipped.
    std::vector<std::string> own;
    for (const auto& m : d->Properties()) {
      if (m.shape == SerializableDataFieldCollectionType::None) continue;
      if (derivedProperties.count(m.attribute->FieldName())) continue;
      add(*d, m);
      own.push_back(m.attribute->FieldName());
    }
    derivedProperties.insert(own.begin(), own.end());
  }
}

// Takes the upgrades of this class alone, not those of its bases. Several functions for one
// starting version are kept in the order they are declared in Upgrades().
void SerializableDataLibrary::LoadUpgradeDelegates(GameDataClassHierarchy& entry,
                                                   const ClassDeclarationBase& declaration) const {
  for (const auto& [fromVersion, fn] : declaration.Upgrades()) entry.UpgradeDelegates[fromVersion].push_back(fn);
}

// Needs every class registered, since a record may hold a class added later, or itself. The raw
// pointers stay good when a dictionary rehashes, as entries are owned through shared_ptr and the
// library cannot be copied.
void SerializableDataLibrary::ResolveElements() {
  for (auto& [type, entry] : TypedClassHierarchyDictionary) {
    for (auto& [key, field] : entry->ClassFields) {
      switch (field.ElementKind) {
        case SerializableDataElementKind::Enum:
          field.ElementHierarchy = &m_EnumHierarchy;
          break;
        // A record class without an entry is no error here; the field is left with a null
        // ElementHierarchy.
        case SerializableDataElementKind::Record: {
          auto it = TypedClassHierarchyDictionary.find(field.FieldSingleType);
          field.ElementHierarchy = it == TypedClassHierarchyDictionary.end() ? nullptr : it->second.get();
          break;
        }
        case SerializableDataElementKind::Unsupported:
          field.ElementHierarchy = nullptr;
          break;
        default:
          field.ElementHierarchy = ClassHierarchyDictionary.at(BuiltInNameOf(field.ElementKind)).get();
          break;
      }
    }
  }
  for (auto& [type, entry] : TypedClassHierarchyDictionary) entry->ReadTable = std::make_shared<RecordReadTable>(*entry);
  const GameDataClassHierarchy* objectEntry = TypedClassHierarchyDictionary.at(BaseDataType).get();
  for (auto& [type, entry] : TypedClassHierarchyDictionary) {
    // Keeps the nearest-first order of BaseTypes and drops bases that have no entry.
    std::vector<const GameDataClassHierarchy*> bases;
    for (std::type_index base : entry->BaseTypes) {
      auto it = TypedClassHierarchyDictionary.find(base);
      if (it != TypedClassHierarchyDictionary.end()) bases.push_back(it->second.get());
    }
    entry->WriteTable = std::make_shared<RecordWriteTable>(*entry, std::move(bases), objectEntry);
  }
  BuildLookups();
}

namespace {

// Hashes the address of the name, not its characters. Shifting the 64-bit product right by 40
// keeps its upper 24 bits, and the mask cuts these to a slot index, so mask must be a power of two
// minus one.
size_t SlotOfName(const char* name, size_t mask) {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(name) >> 3) * 0x9E3779B97F4A7C15ull >> 40) & mask;
}

}  // namespace

void SerializableDataLibrary::BuildLookups() {
  // A power of two at least twice the number of entries. With 10 classes and enumerations, 16 is
  // below 20, so it becomes 32 with mask 31. At least half the slots stay empty, which is what
  // ends the probing loops.
  size_t capacity = 16;
  while (capacity < 2 * (TypedClassHierarchyDictionary.size() + m_Enums.size())) capacity *= 2;
  m_TypeSlots.assign(capacity, TypeSlot{});
  m_TypeMask = capacity - 1;
  auto add = [&](std::type_index type, const GameDataClassHierarchy* entry) {
    size_t i = SlotOfName(type.name(), m_TypeMask);
    while (m_TypeSlots[i].name) {
      if (m_TypeSlots[i].name == type.name()) return;  // the first entry stays, as in the dictionaries
      i = (i + 1) & m_TypeMask;
    }
    m_TypeSlots[i] = {type.name(), entry};
  };
  for (const auto& [type, entry] : TypedClassHierarchyDictionary) add(type, entry.get());
  for (const auto& [type, info] : m_Enums) add(type, &m_EnumHierarchy);

  // Names and m_NamedEntries grow in step, because the position a key has in m_NameTable is used
  // as the index into m_NamedEntries.
  std::vector<std::string_view> names{m_EnumHierarchy.ClassName};
  m_NamedEntries = {&m_EnumHierarchy};
  for (const auto& [name, entry] : ClassHierarchyDictionary) {
    names.push_back(name);
    m_NamedEntries.push_back(entry.get());
  }
  m_NameTable = RecordKeyTable(names);
}

const GameDataClassHierarchy* SerializableDataLibrary::GetDataClassHierarchy(std::string_view className) const {
  // The table is built once every class is registered.
  if (!m_NamedEntries.empty()) {
    const RecordKeyTable::Hit hit = m_NameTable.Find(className);
    if (hit.kind == RecordKeyTable::KeyKind::Member) return m_NamedEntries[hit.member];
    if (hit.kind == RecordKeyTable::KeyKind::Unknown) return nullptr;
    // Otherwise a class named like a reserved key.
  }
  if (className == "enum") return &m_EnumHierarchy;
  auto it = ClassHierarchyDictionary.find(className);
  return it == ClassHierarchyDictionary.end() ? nullptr : it->second.get();
}

// An empty slot ends the probe but does not prove the type unknown: a type_index can compare equal
// although its name lies at another address. The dictionaries therefore have the last word.
const GameDataClassHierarchy* SerializableDataLibrary::GetDataClassHierarchyByType(std::type_index type) const {
  if (!m_TypeSlots.empty()) {
    const char* name = type.name();
    for (size_t i = SlotOfName(name, m_TypeMask); m_TypeSlots[i].name; i = (i + 1) & m_TypeMask)
      if (m_TypeSlots[i].name == name) return m_TypeSlots[i].entry;
  }
  auto it = TypedClassHierarchyDictionary.find(type);
  if (it != TypedClassHierarchyDictionary.end()) return it->second.get();
  if (m_Enums.count(type)) return &m_EnumHierarchy;
  return nullptr;
}

// Asks the class dictionary alone, so an enumeration type gives none here although
// GetDataClassHierarchyByType finds an entry for it.
Nullable<std::string> SerializableDataLibrary::GetDataClassNameByType(std::type_index type) const {
  auto it = TypedClassHierarchyDictionary.find(type);
  if (it == TypedClassHierarchyDictionary.end()) return std::nullopt;
  return it->second->ClassName;
}

std::vector<std::string> SerializableDataLibrary::RegisteredClassNames() const { return m_RegisteredNames; }

const EnumDeclarationBase* SerializableDataLibrary::FindEnum(std::type_index type) const {
  auto it = m_Enums.find(type);
  return it == m_Enums.end() ? nullptr : it->second.get();
}

}  // namespace Kestrix::BaseGame
