/*
 * Ties each of the three builders to its own list, so a finished wave lands in the list of the
 * builder it came from.
 */
#include "foundation/tracking/JsonWaveGenerator.h"

#include "foundation/tracking/JsonWaveBuilder.h"

namespace Kestrix::BaseGame {

JsonWaveGenerator::JsonWaveGenerator()
    : SingleWaveBuilder(std::make_unique<JsonWaveBuilder>(singleJsonWaveItems)),
      ComplextWaveBuilder(std::make_unique<JsonWaveBuilder>(complexJsonWaveItems)),
      CommonWaveBuilder(std::make_unique<JsonWaveBuilder>(commonJsonWaveItems)) {}

// Defined here, where JsonWaveBuilder is complete; the header only declares it, and unique_ptr
// can't delete an incomplete type.
JsonWaveGenerator::~JsonWaveGenerator() = default;

IWaveBuilder& JsonWaveGenerator::SimpleBuilder() { return *SingleWaveBuilder; }
IWaveBuilder& JsonWaveGenerator::ComplexBuilder() { return *ComplextWaveBuilder; }
IWaveBuilder& JsonWaveGenerator::CommonBuilder() { return *CommonWaveBuilder; }

// Clears finished waves only. Parameters added to a builder but not yet built stay and go into its
// next wave.
void JsonWaveGenerator::Purge() {
  singleJsonWaveItems.clear();
  complexJsonWaveItems.clear();
  commonJsonWaveItems.clear();
}

}  // namespace Kestrix::BaseGame
