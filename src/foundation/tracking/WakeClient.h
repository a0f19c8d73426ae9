#pragma once
// The tracking client of the handler contexts. Rules ask it for a builder of
// a category and describe what they did as waves; a category nobody
// registered falls to a stub, so its waves vanish.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/tracking/IWaveGenerator.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/tracking/StubWaveGenerator.h"

namespace Kestrix::BaseGame {

class WakeClient {
 public:
  static constexpr const char* CategorySigma = "sigma";

  WakeClient();

  // Replaces an earlier generator of the category; a null one unregisters it.
  void RegisterWaveGenerator(const std::string& category, std::shared_ptr<IWaveGenerator> generator);
  // The registered generator, else the default stub.
  IWaveGenerator& GetWaveGenerator(std::string_view category);

  // The generator's one builder of each kind (not a new one per call).
  IWaveBuilder& NewSingleWaveBuilder(std::string_view category);
  IWaveBuilder& NewGroupWaveBuilder(std::string_view category);
  IWaveBuilder& NewCommonWaveBuilder(std::string_view category);
  // The builder the game's handlers use.
  IWaveBuilder& NewSigmaGroupWaveBuilder();

  // Purges every registered generator.
  void Purge();
  // Delivers through every registered generator in registration order, then purges.
  void Conjure();

  OrderedMap<std::string, std::shared_ptr<IWaveGenerator>> GeneratorStore;
  std::shared_ptr<IWaveGenerator> DefaultWaveGenerator;
};

}  // namespace Kestrix::BaseGame
