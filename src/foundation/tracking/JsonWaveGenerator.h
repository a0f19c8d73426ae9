#pragma once
// A generator that only collects: three lists of built waves (single, complex,
// common), each filled by its own builder. A derived generator delivers them.
#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/tracking/IWaveGenerator.h"

namespace Kestrix::BaseGame {

class JsonWaveBuilder;

class JsonWaveGenerator : public IWaveGenerator {
 public:
  struct JsonWaveItem {
    std::string name;
    // A JSON object of the wave's parameters.
    engine::json::JsonValue content;
  };

  JsonWaveGenerator();
  ~JsonWaveGenerator() override;
  // The builders hold the addresses of the lists.
  JsonWaveGenerator(const JsonWaveGenerator&) = delete;
  JsonWaveGenerator& operator=(const JsonWaveGenerator&) = delete;

  IWaveBuilder& SimpleBuilder() override;
  IWaveBuilder& ComplexBuilder() override;
  IWaveBuilder& CommonBuilder() override;
  void Purge() override;
  // Collects only; a derived generator delivers.
  void Conjure() override {}

  std::vector<JsonWaveItem> singleJsonWaveItems;
  std::vector<JsonWaveItem> complexJsonWaveItems;
  std::vector<JsonWaveItem> commonJsonWaveItems;
  std::unique_ptr<JsonWaveBuilder> SingleWaveBuilder;
  std::unique_ptr<JsonWaveBuilder> ComplextWaveBuilder;
  std::unique_ptr<JsonWaveBuilder> CommonWaveBuilder;
};

}  // namespace Kestrix::BaseGame
