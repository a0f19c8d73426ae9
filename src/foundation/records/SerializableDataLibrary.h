#pragma once
// The one process-wide registry of record classes and the record JSON serializer.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/records/ClassDeclarationBase.h"
#include "foundation/records/EnumDeclarationBase.h"
#include "foundation/world/GameDataClassField.h"
#include "foundation/world/GameDataClassHierarchy.h"
#include "foundation/records/JsonSerializeOptions.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "foundation/records/SerializableDataException.h"

namespace Kestrix::BaseGame {

class SerializableDataLibrary {
 public:
  using GameDataClassHierarchy = Kestrix::BaseGame::GameDataClassHierarchy;
  using GameDataClassField = Kestrix::BaseGame::GameDataClassField;
  using DeclarationList = std::vector<std::shared_ptr<const ClassDeclarationBase>>;

  static constexpr const char* JsonReservedClassTypeKey = "s_t";
  static constexpr const char* JsonReservedVersionKey = "s_v";
  static constexpr const char* RevervedIdKey = "_id";
  static const std::type_index BaseDataType;
  // Records nested deeper than this are refused rather than recursed into.
  static constexpr int MaxRecordDepth = 256;

  // Builds a registry from every declaration of the program, then the
  // additional ones, and publishes it as Instance in one atomic exchange.
  // Throws std::runtime_error on a registration failure; Instance is then unchanged.
  static std::shared_ptr<SerializableDataLibrary> CreateInsance(const DeclarationList& additionalClasses = {});
  // The current registry, or null before the first CreateInsance.
  static std::shared_ptr<SerializableDataLibrary> Instance();

  // Builds without publishing. With includeProgram false only the given
  // declarations are registered (besides the built-in kinds).
  explicit SerializableDataLibrary(const DeclarationList& additionalClasses = {}, bool includeProgram = true);
  SerializableDataLibrary(const SerializableDataLibrary&) = delete;
  SerializableDataLibrary& operator=(const SerializableDataLibrary&) = delete;

  // Lookups. "enum" gives the enumeration entry.
  const GameDataClassHierarchy* GetDataClassHierarchy(std::string_view className) const;
  // The enumeration entry for any enumeration type.
  const GameDataClassHierarchy* GetDataClassHierarchyByType(std::type_index type) const;
  template <class T>
  const GameDataClassHierarchy* GetDataClassHierarchyByType() const {
    if constexpr (std::is_enum_v<T>)
      return &m_EnumHierarchy;
    else
      return GetDataClassHierarchyByType(typeid(T));
  }
  Nullable<std::string> GetDataClassNameByType(std::type_index type) const;
  // Built-in kinds included, "enum" not; in registration order.
  std::vector<std::string> RegisteredClassNames() const;
  const GameDataClassHierarchy& EnumHierarchy() const { return m_EnumHierarchy; }
  const EnumDeclarationBase* FindEnum(std::type_index type) const;

  // Plain form: no "s_t" at the top level. A null record gives true and none;
  // a record whose class has no entry gives false and none.
  bool SerializeToJsonString(const std::shared_ptr<const SerializableDataBase>& record, Nullable<std::string>& text,
                             const JsonSerializeOptions* options = nullptr) const;
  bool SerializeToJsonString(const SerializableDataBase* record, Nullable<std::string>& text,
                             const JsonSerializeOptions* options = nullptr) const;
  bool SerializeToJsonString(std::nullptr_t, Nullable<std::string>& text,
                             const JsonSerializeOptions* options = nullptr) const {
    return SerializeToJsonString(static_cast<const SerializableDataBase*>(nullptr), text, options);
  }
  // Auto form: "s_t" first at the top level. Always true; a null record gives "".
  bool SerializeToJsonStringAuto(const std::shared_ptr<const SerializableDataBase>& record,
                                 Nullable<std::string>& text, const JsonSerializeOptions* options = nullptr) const;
  bool SerializeToJsonStringAuto(const SerializableDataBase* record, Nullable<std::string>& text,
                                 const JsonSerializeOptions* options = nullptr) const;
  bool SerializeToJsonStringAuto(std::nullptr_t, Nullable<std::string>& text,
                                 const JsonSerializeOptions* options = nullptr) const {
    return SerializeToJsonStringAuto(static_cast<const SerializableDataBase*>(nullptr), text, options);
  }

  // The text a record is read from, taken as a view so that the caller's
  // text is not copied; it must outlive the call. None (an empty Nullable or
  // a null pointer) reads as empty text does.
  class JsonTextInput {
   public:
    JsonTextInput() = default;
    JsonTextInput(std::nullopt_t) {}
    JsonTextInput(const Nullable<std::string>& text) {
      if (text) text_ = *text;
    }
    JsonTextInput(const std::string& text) : text_(text) {}
    JsonTextInput(std::string_view text) : text_(text) {}
    JsonTextInput(const char* text) : text_(text ? std::string_view(text) : std::string_view()) {}
    std::string_view Text() const { return text_; }

   private:
    std::string_view text_;
  };

  // Reads a record of the declared class (or a class derived from it named by
  // "s_t"). Empty or none text gives true and null. Throws SerializableDataException.
  bool SerializeFromJsonString(JsonTextInput text, std::type_index declaredType,
                               std::shared_ptr<SerializableDataBase>& record,
                               const JsonSerializeOptions* options = nullptr) const;
  // While one lives, text read on this thread goes through the token reader
  // alone, not the one-pass fast path first (the differential tests compare
  // the two; JsonTokenReader::ExactPathScope does the same).
  class TokenReaderScope {
   public:
    TokenReaderScope();
    ~TokenReaderScope();
    TokenReaderScope(const TokenReaderScope&) = delete;
    TokenReaderScope& operator=(const TokenReaderScope&) = delete;

   private:
    bool previous_;
  };
  // Whether the last text read on this thread was read on the fast path.
  static bool LastTextReadWasFast();

  // Null when the record read is not a T.
  template <class T>
  std::shared_ptr<T> SerializeFromJsonString(JsonTextInput text, const JsonSerializeOptions* options = nullptr) const {
    std::shared_ptr<SerializableDataBase> record;
    SerializeFromJsonString(text, typeid(T), record, options);
    return std::dynamic_pointer_cast<T>(record);
  }

  // JSON trees (the local saves' form): the record rules of the text form with
  // the tree's own differences. A null record gives true and none; a record
  // whose class has no entry gives false and none.
  bool SerializeToJsonObject(const SerializableDataBase* record, Nullable<engine::json::JsonValue>& tree) const;
  bool SerializeToJsonObject(const std::shared_ptr<const SerializableDataBase>& record,
                             Nullable<engine::json::JsonValue>& tree) const {
    return SerializeToJsonObject(record.get(), tree);
  }
  // "s_t" at the top level. Always true.
  bool SerializeToJsonObjectAuto(const SerializableDataBase* record, Nullable<engine::json::JsonValue>& tree) const;
  // A null tree (or JSON null) gives true and null; a declared class without
  // entry gives false and null. Throws SerializableDataException.
  bool SerializeFromJsonObject(const engine::json::JsonValue* tree, std::type_index declaredType,
                               std::shared_ptr<SerializableDataBase>& record) const;
  template <class T>
  std::shared_ptr<T> SerializeFromJsonObject(const engine::json::JsonValue& tree) const {
    std::shared_ptr<SerializableDataBase> record;
    SerializeFromJsonObject(&tree, typeid(T), record);
    return std::dynamic_pointer_cast<T>(record);
  }
  // The class named by the tree's "s_t"; null when it is missing, empty or unregistered.
  std::shared_ptr<SerializableDataBase> SerializeFromJsonObjectAuto(const engine::json::JsonValue& tree) const;

 private:
  void AddHierachyType(std::shared_ptr<GameDataClassHierarchy> entry, const std::string& qualifiedName);
  void LoadGameDataType(const std::shared_ptr<const ClassDeclarationBase>& declaration);
  void LoadGameDataFields(GameDataClassHierarchy& entry, const ClassDeclarationBase& declaration) const;
  void LoadUpgradeDelegates(GameDataClassHierarchy& entry, const ClassDeclarationBase& declaration) const;
  void ResolveElements();
  void BuildLookups();

  // Looked up by a view of the name (a record's "s_t" as read), without a copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, std::shared_ptr<GameDataClassHierarchy>, NameHash, std::equal_to<>>
      ClassHierarchyDictionary;
  std::unordered_map<std::type_index, std::shared_ptr<GameDataClassHierarchy>> TypedClassHierarchyDictionary;
  std::vector<std::string> m_RegisteredNames;
  std::unordered_map<std::string, std::string> m_QualifiedNames;
  GameDataClassHierarchy m_EnumHierarchy;
  std::unordered_map<std::type_index, std::shared_ptr<const EnumDeclarationBase>> m_Enums;
  // Entries by the address of their type's name, as most lookups by type
  // find them (one type-information object per type across the program),
  // without hashing the name; the dictionaries above answer the rest.
  struct TypeSlot {
    const char* name = nullptr;
    const GameDataClassHierarchy* entry = nullptr;
  };
  std::vector<TypeSlot> m_TypeSlots;
  size_t m_TypeMask = 0;
  // Entries by wire name, "enum" first, at their places in m_NamedEntries.
  RecordKeyTable m_NameTable;
  std::vector<const GameDataClassHierarchy*> m_NamedEntries;
  // Declarations by type, for walking base classes while registering.
  std::unordered_map<std::type_index, std::shared_ptr<const ClassDeclarationBase>> m_Declarations;

  static std::atomic<std::shared_ptr<SerializableDataLibrary>> s_Instance;
};

}  // namespace Kestrix::BaseGame
