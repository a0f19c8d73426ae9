#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/records/SerializableDataBase.h"

namespace Framework::Utils {

// JSON arrays in the plain member mapping, wrapped in an object {"array": [...]}
// as the mapping only reads and writes objects.
class JsonUtilityHelper {
 public:
  template <class T>
  struct jsonRoot : Kestrix::BaseGame::SerializableDataBase {
    Kestrix::BaseGame::Nullable<std::vector<T>> array;
  };

  // Compact {"array":[...]}. Elements are what record members may hold.
  template <class T>
  static std::string ToJsonArray(const std::vector<T>& array) {
    jsonRoot<T> root;
    root.array = array;
    Kestrix::BaseGame::PlainJsonContext context(Settings());
    engine::json::JsonValue tree = engine::json::JsonValue::MakeObject();
    tree.Set("array", Member<T>().codec->Write(root, context));
    return tree.ToString();
  }

  // Reads the text as the array member of {"array": text}. On an error, logs
  // "An exception occure : " and the error, and answers none.
  template <class T>
  static Kestrix::BaseGame::Nullable<std::vector<T>> FromJsonArray(std::string_view json) {
    try {
      std::string text = "{\"array\":";
      text.append(json);
      text += "}";
      engine::json::JsonValue tree = engine::json::JsonValue::Parse(text);
      jsonRoot<T> root;
      Kestrix::BaseGame::PlainJsonContext context(Settings());
      if (const engine::json::JsonValue* array = tree.Find("array")) Member<T>().codec->Read(root, *array, context);
      return std::move(root.array);
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("An exception occure : ") + error.what());
      return std::nullopt;
    }
  }

 private:
  static const Kestrix::BaseGame::PlainJsonSettings& Settings() {
    static const Kestrix::BaseGame::PlainJsonSettings settings{};
    return settings;
  }
  template <class T>
  static const Kestrix::BaseGame::PlainMember& Member() {
    static const Kestrix::BaseGame::PlainMember member =
        Kestrix::BaseGame::MakePlainMember<jsonRoot<T>, Kestrix::BaseGame::Nullable<std::vector<T>>>(
            "array", "array", &jsonRoot<T>::array);
    return member;
  }
};

}  // namespace Framework::Utils
