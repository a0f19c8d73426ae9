#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/schedule/EventActivity.h"
#include "foundation/liveevent/LiveEventItemAdditionalParamDTO.h"

namespace Kestrix::BaseGame {

// One live event as the server sends it; its span and windows are the inherited schedule.
class LiveEventItemDTO : public EventActivity {
 public:
  Nullable<std::string> EventId;
  Nullable<std::string> EventName = std::string();
  Nullable<std::string> EventType;
  int64_t WarmupTime = 0;
  bool IsRemoved = false;
  Nullable<std::vector<std::shared_ptr<LiveEventItemAdditionalParamDTO>>> AdditionalParams;
  Nullable<std::vector<Nullable<std::string>>> Tags;
  Nullable<std::string> TagCategory = std::string();
};

}  // namespace Kestrix::BaseGame
