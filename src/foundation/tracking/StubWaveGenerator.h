#pragma once
#include "foundation/tracking/IWaveGenerator.h"
#include "foundation/tracking/StubWaveBuilder.h"

namespace Kestrix::BaseGame {

// The generator of categories nobody registered: waves built for them vanish.
class StubWaveGenerator : public IWaveGenerator {
 public:
  IWaveBuilder& SimpleBuilder() override { return StubBuilder; }
  IWaveBuilder& ComplexBuilder() override { return StubBuilder; }
  IWaveBuilder& CommonBuilder() override { return StubBuilder; }
  void Purge() override {}
  void Conjure() override {}

  StubWaveBuilder StubBuilder;
};

}  // namespace Kestrix::BaseGame
