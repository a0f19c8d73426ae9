#pragma once
#include <string>

#include "engine/json/JsonValue.h"

namespace engine {

// A settings asset: a JSON object of the fields of a settings class. Libraries
// that own the class register a reader for it (AssetTypeRegistry); the generic
// form is always available too.
class SettingsAsset {
 public:
  SettingsAsset(std::string name, std::string className, json::JsonValue data)
      : m_name(std::move(name)), m_className(std::move(className)), m_data(std::move(data)) {}
  const std::string& name() const { return m_name; }
  const std::string& className() const { return m_className; }
  const json::JsonValue& data() const { return m_data; }

 private:
  std::string m_name;
  std::string m_className;
  json::JsonValue m_data;
};

}  // namespace engine
