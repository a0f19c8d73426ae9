/*
 * Hands objects and JSON text to PlainJsonMapping with the default settings; the declared type
 * passed along decides whether the top level names its class.
 */
#include "foundation/plainjson/JsonUtil.h"

namespace Kestrix::BaseGame {

std::string JsonUtil::SerializeObject(const SerializableDataBase& obj) {
  return PlainJsonMapping::Serialize(&obj, typeid(obj), DefaultSerializerSettings);
}

std::string JsonUtil::SerializeObjectUntyped(const SerializableDataBase& obj) {
  return PlainJsonMapping::Serialize(&obj, typeid(SerializableDataBase), DefaultSerializerSettings);
}

std::string JsonUtil::SerializeObjectPretty(const SerializableDataBase& obj, JsonFormatting format) {
  PlainJsonSettings s = DefaultSerializerSettings;
  s.indented = format == JsonFormatting::Indented;
  return PlainJsonMapping::Serialize(&obj, typeid(obj), s);
}

void JsonUtil::PopulateObject(std::string_view json, SerializableDataBase& target) {
  // Parse runs first, so text that is not JSON throws before target is touched.
  PlainJsonMapping::Populate(engine::json::JsonValue::Parse(json), target, DefaultSerializerSettings);
}

void JsonUtil::CopySerializerSettingsTo(PlainJsonSettings& destination) {
  destination.typeNames = DefaultSerializerSettings.typeNames;
  destination.caseInsensitive = DefaultSerializerSettings.caseInsensitive;
  // The indented and ignoreErrors flags of destination stay as they were.
  destination.replaceOnRead = true;
}

}  // namespace Kestrix::BaseGame
