/*
 * Turns the parsed JSON of a character definition into a CharacterData object and can expand its
 * list of animation names. FromJson runs each field through small helpers that check its kind and
 * throw on a mismatch, while a missing or null field keeps its default. GenerateAnimation works on
 * the lists that FromJson filled, so it belongs after loading.
 */
#include "stage/characters/CharacterData.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"

namespace Framework {

// An absent list counts as empty, and the result is set even when nothing was added. Running it
// twice adds nothing new. With clothes {red, blue}, base animations {idle, walk} and "red_idle"
// already listed, it appends "red_walk", "blue_idle" and "blue_walk".
void CharacterData::GenerateAnimation() {
  Names list = animations.value_or(Names{});
  for (const std::string& c : clothes) {
    for (const std::string& a : baseAnimations) {
      std::string name = c + "_" + a;
      if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(std::move(name));
    }
  }
  animations = std::move(list);
}

namespace {

using engine::json::JsonValue;

// Treats an explicit JSON null like a missing key, so callers need a single pointer test for both.
const JsonValue* Member(const JsonValue& tree, const char* key) {
  const JsonValue* v = tree.Find(key);
  return v && !v->IsNull() ? v : nullptr;
}

// The key serves the error message alone; the caller has already looked up the value.
std::string Text(const JsonValue& v, const char* key) {
  if (!v.IsString()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
  return v.AsString();
}

// One bad item rejects the whole list. An empty array gives an empty list, which for "animations"
// differs from leaving the key out.
CharacterData::Names List(const JsonValue& v, const char* key) {
  if (!v.IsArray()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
  CharacterData::Names out;
  for (const JsonValue& item : v.Items()) out.push_back(Text(item, key));
  return out;
}

// A missing channel counts as 0, so {"r": 1} gives the colour {1, 0, 0, 0}.
float Channel(const JsonValue& colour, const char* key) {
  const JsonValue* v = Member(colour, key);
  if (!v) return 0;
  if (!v->IsNumber()) throw std::runtime_error(std::string("\"blendColor.") + key + "\" is not a number");
  return v->AsFloat();
}

}  // namespace

std::shared_ptr<CharacterData> CharacterData::FromJson(const JsonValue& tree, std::string assetName) {
  if (!tree.IsObject()) throw std::runtime_error("A character definition is not an object");
  auto data = std::make_shared<CharacterData>();
  data->assetName = std::move(assetName);
  if (const JsonValue* v = Member(tree, "firstName")) data->firstName = LocalizableString(Text(*v, "firstName"));
  if (const JsonValue* v = Member(tree, "blendColor")) {
    if (!v->IsObject()) throw std::runtime_error("\"blendColor\" is not a colour");
    data->blendColor = {Channel(*v, "r"), Channel(*v, "g"), Channel(*v, "b"), Channel(*v, "a")};
  }
  if (const JsonValue* v = Member(tree, "isPlayer")) {
    // No conversion takes place: the number 1 or the text "true" throws.
    if (v->Kind() != engine::json::JsonValueKind::Boolean) throw std::runtime_error("\"isPlayer\" is not a flag");
    data->m_IsPlayer = v->AsBool();
  }
  if (const JsonValue* v = Member(tree, "clothes")) data->clothes = List(*v, "clothes");
  if (const JsonValue* v = Member(tree, "adornments")) data->adornments = List(*v, "adornments");
  if (const JsonValue* v = Member(tree, "baseAnimations")) data->baseAnimations = List(*v, "baseAnimations");
  if (const JsonValue* v = Member(tree, "animations")) data->animations = List(*v, "animations");
  // The older key is looked at when "standardName" is missing or null; a "standardName" of the
  // wrong kind throws and does not fall back.
  if (const JsonValue* v = Member(tree, "standardName")) {
    data->standardName = Text(*v, "standardName");
  } else if (const JsonValue* old = Member(tree, "editorName")) {
    data->standardName = Text(*old, "editorName");
  }
  return data;
}

}  // namespace Framework
