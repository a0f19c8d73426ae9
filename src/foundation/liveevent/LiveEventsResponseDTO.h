/*
 * Carries live events with a version and the server's clock; LiveEventCollection can be built from
 * Events, even when it is none.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/liveevent/LiveEventItemDTO.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class LiveEventsResponseDTO : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<LiveEventItemDTO>>> Events;
  int64_t Version = 0;
  // Unix seconds.
  int64_t ServerTime = 0;
};

}  // namespace Kestrix::BaseGame
