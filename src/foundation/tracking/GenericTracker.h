#pragma once
// A named tracking event with a JSON object of parameters, made from a wave.
// Adding follows the wave builders: a key added twice keeps its first value.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonValue.h"

namespace Kestrix::BaseGame {

class GenericTracker {
 public:
  static GenericTracker NewTracker(std::string name);

  explicit GenericTracker(std::string name);
  GenericTracker(std::string name, engine::json::JsonValue content);

  GenericTracker& AddNumber(std::string_view key, std::string_view text);
  GenericTracker& AddNumber(std::string_view key, int32_t value);
  GenericTracker& AddNumber(std::string_view key, int64_t value);
  GenericTracker& AddString(std::string_view key, std::string_view text);
  GenericTracker& AddFloat(std::string_view key, float value);
  GenericTracker& AddParameter(std::string_view key, engine::json::JsonValue value);
  bool HasKey(std::string_view key) const;

  // A 32-bit decimal integer, or 0 when the text is not one.
  static int32_t StringToInt(std::string_view text);

  std::string TrackerName;
  engine::json::JsonValue TrackerContent = engine::json::JsonValue::MakeObject();
};

}  // namespace Kestrix::BaseGame
