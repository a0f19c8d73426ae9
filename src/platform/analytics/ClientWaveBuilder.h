#pragma once
#include "foundation/tracking/JsonWaveBuilder.h"

namespace Lanternfall::Platform {

// A wave builder over a given list; the library's builder as it is.
class ClientWaveBuilder : public Kestrix::BaseGame::JsonWaveBuilder {
 public:
  using JsonWaveBuilder::JsonWaveBuilder;
};

}  // namespace Lanternfall::Platform
