#pragma once
// The plain member mapping: an object is a JSON object keyed by its members'
// declared names (the C++ member names of record classes, the names given to
// KX_PLAIN), unlike the record form's keys. Configuration items, the
// configuration index document, the local configuration cache and the
// server-address query travel in it. Enumerations are written by name (as
// numbers under their member's integer rule) and read from either; none is
// written as null. Classes are only ever those declared: a "$type" in the
// input picks among them, never anything else.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/plainjson/PlainJsonSettings.h"
#include "foundation/plainjson/PlainMemberCodec.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// A class as the mapping sees it: a record class (its record members under
// their C++ names, plus its KX_PLAIN members) or a KX_PLAIN_CLASS.
struct PlainClass {
  std::string name;  // the "$type" text: the wire class name of a record class
  std::type_index type = typeid(void);
  bool isRecord = false;
  // Null when the class cannot be created (abstract).
  std::function<std::shared_ptr<SerializableDataBase>()> create;
  // Own members first, then those of each base, as the record order has it.
  std::vector<PlainMember> members;

  const PlainMember* FindByMemberName(std::string_view memberName) const;
};

class PlainJsonMapping {
 public:
  static constexpr const char* TypeNameKey = "$type";

  // Null for a class that is neither a registered record class nor declared
  // with KX_PLAIN_CLASS. The views live for the whole process.
  static const PlainClass* FindClass(std::type_index type);

  // JSON null for a null object. Throws PlainJsonException for an undeclared class.
  static engine::json::JsonValue ToTree(const SerializableDataBase* object, std::type_index declaredType,
                                        const PlainJsonSettings& settings);
  template <class T>
  static engine::json::JsonValue ToTree(const std::shared_ptr<T>& object, const PlainJsonSettings& settings) {
    return ToTree(object.get(), typeid(T), settings);
  }
  // Null for JSON null. Throws PlainJsonException.
  static std::shared_ptr<SerializableDataBase> FromTree(const engine::json::JsonValue& tree,
                                                        std::type_index declaredType,
                                                        const PlainJsonSettings& settings);
  template <class T>
  static std::shared_ptr<T> FromTree(const engine::json::JsonValue& tree, const PlainJsonSettings& settings) {
    return std::dynamic_pointer_cast<T>(FromTree(tree, typeid(T), settings));
  }
  // Reads the object's keys into an existing object; members without a key keep their values.
  static void Populate(const engine::json::JsonValue& tree, SerializableDataBase& target,
                       const PlainJsonSettings& settings);

  // Text forms. Reading throws engine::json::JsonReaderException on malformed
  // text and PlainJsonException on a value that does not fit.
  static std::string Serialize(const SerializableDataBase* object, std::type_index declaredType,
                               const PlainJsonSettings& settings);
  template <class T>
  static std::string Serialize(const std::shared_ptr<T>& object, const PlainJsonSettings& settings) {
    return Serialize(object.get(), typeid(T), settings);
  }
  template <class T>
  static std::shared_ptr<T> Deserialize(std::string_view text, const PlainJsonSettings& settings) {
    return FromTree<T>(engine::json::JsonValue::Parse(text), settings);
  }

  // Declarations (through KX_PLAIN and KX_PLAIN_CLASS).
  using ClassFactory = std::function<PlainClass()>;
  static void AddPlainClass(ClassFactory factory);
  // A KX_PLAIN member of a record class; replaces a member of the same name.
  static void AddRecordMember(std::type_index recordType, PlainMember member);

  // Inner steps, for codecs of nested values.
  static engine::json::JsonValue WriteObject(const SerializableDataBase* object, std::type_index declaredType,
                                             PlainJsonContext& context);
  // existing (may be null) is filled in when the settings allow it.
  static std::shared_ptr<SerializableDataBase> ReadObject(const engine::json::JsonValue& value,
                                                          std::type_index declaredType,
                                                          std::shared_ptr<SerializableDataBase> existing,
                                                          PlainJsonContext& context);
  static void ReadMembers(const PlainClass& view, const engine::json::JsonValue& value, SerializableDataBase& target,
                          PlainJsonContext& context);
};

}  // namespace Kestrix::BaseGame
