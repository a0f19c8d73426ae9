/*
 * Loads a settings file in stages, from file to text, to JSON tree, to string map. A failure in
 * reading, parsing or checking the tree becomes a SocialException that names the resource, so a
 * caller gets either the whole map or none.
 */
#include "platform/social/SocialResourceText.h"

#include <exception>

#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "engine/json/JsonValue.h"
#include "platform/social/SocialException.h"

namespace Vantorel::Social {

std::filesystem::path SocialResourceText::PathOf(const std::string& name) {
  return engine::DataFolders::ReadOnlyData() / "content" / "settings" / (name + ".json");
}

std::map<std::string, std::string> SocialResourceText::ReadTextMap(const std::string& name) {
  std::string text, error;
  if (!engine::File::ReadAll(PathOf(name), text, &error))
    throw SocialException("The resource text \"" + name + "\" cannot be read: " + error);
  engine::json::JsonValue tree;
  try {
    tree = engine::json::JsonValue::Parse(text);
  } catch (const std::exception& e) {
    throw SocialException("The resource text \"" + name + "\" is no JSON: " + e.what());
  }
  if (!tree.IsObject()) throw SocialException("The resource text \"" + name + "\" is no JSON object.");
  std::map<std::string, std::string> values;
  for (const auto& member : tree.Members()) {
    // One value of another type rejects the whole file: {"a": "x", "b": 1} throws for "b", and the
    // "a" already copied is dropped with the local map.
    if (!member.value.IsString())
      throw SocialException("The resource text \"" + name + "\" has no text under \"" + member.name + "\".");
    values[member.name] = member.value.AsString();
  }
  return values;
}

}  // namespace Vantorel::Social
