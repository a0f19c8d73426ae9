#pragma once
#include "foundation/tracking/IWaveBuilder.h"

namespace Kestrix::BaseGame {

// Collects the waves of one category; what delivering means is its own business.
class IWaveGenerator {
 public:
  virtual ~IWaveGenerator() = default;

  virtual IWaveBuilder& SimpleBuilder() = 0;
  virtual IWaveBuilder& ComplexBuilder() = 0;
  virtual IWaveBuilder& CommonBuilder() = 0;
  // Drops everything collected.
  virtual void Purge() = 0;
  // Delivers what was collected.
  virtual void Conjure() = 0;
};

}  // namespace Kestrix::BaseGame
