#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/tracking/IWaveBuilder.h"
#include "foundation/tracking/JsonWaveGenerator.h"

namespace Kestrix::BaseGame {

// Builds waves into a JSON object and appends each finished one to its list.
// A key added twice keeps its first value.
class JsonWaveBuilder : public IWaveBuilder {
 public:
  explicit JsonWaveBuilder(std::vector<JsonWaveGenerator::JsonWaveItem>& waveItemList);

  // Appends {name, content} and starts an empty content; the name stays.
  void Build() override;
  IWaveBuilder& AddName(std::string_view name) override;
  IWaveBuilder& AddNumber(std::string_view key, std::string_view text) override;
  IWaveBuilder& AddNumber(std::string_view key, int32_t value) override;
  IWaveBuilder& AddNumber(std::string_view key, int64_t value) override;
  IWaveBuilder& AddString(std::string_view key, std::string_view text) override;
  IWaveBuilder& AddFloat(std::string_view key, float value) override;

  // A 32-bit decimal integer, or 0 when the text is not one.
  static int32_t StringToInt(std::string_view text);

  std::string WaveName;
  engine::json::JsonValue WaveContent = engine::json::JsonValue::MakeObject();
  std::vector<JsonWaveGenerator::JsonWaveItem>* WaveItemList;
  bool SimpleMode = false;

 private:
  void AddIfAbsent(std::string_view key, engine::json::JsonValue value);
};

}  // namespace Kestrix::BaseGame
