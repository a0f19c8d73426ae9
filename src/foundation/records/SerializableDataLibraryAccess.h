#pragma once
#include <memory>

#include "foundation/records/SerializableDataLibrary.h"

namespace Kestrix::BaseGame {

// The current registry, built on first need: configurations and the plain
// mapping are used at start-up, before the remote service builds one.
inline std::shared_ptr<SerializableDataLibrary> CurrentSerializableDataLibrary() {
  auto lib = SerializableDataLibrary::Instance();
  return lib ? lib : SerializableDataLibrary::CreateInsance();
}

}  // namespace Kestrix::BaseGame
