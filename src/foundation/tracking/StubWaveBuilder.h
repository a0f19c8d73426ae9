/*
 * A builder whose calls do nothing but return itself, so tracking code can chain calls without
 * checking for a receiver. It has no state, so one instance can serve several callers and
 * categories at once.
 */
#pragma once
#include "foundation/tracking/IWaveBuilder.h"

namespace Kestrix::BaseGame {

// Accepts every call and records nothing.
class StubWaveBuilder : public IWaveBuilder {
 public:
  void Build() override {}
  IWaveBuilder& AddName(std::string_view) override { return *this; }
  IWaveBuilder& AddNumber(std::string_view, std::string_view) override { return *this; }
  IWaveBuilder& AddNumber(std::string_view, int32_t) override { return *this; }
  IWaveBuilder& AddNumber(std::string_view, int64_t) override { return *this; }
  IWaveBuilder& AddString(std::string_view, std::string_view) override { return *this; }
  IWaveBuilder& AddFloat(std::string_view, float) override { return *this; }
};

}  // namespace Kestrix::BaseGame
