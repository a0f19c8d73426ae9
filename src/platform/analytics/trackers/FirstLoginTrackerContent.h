#pragma once
#include <cstdint>
#include <string>

#include "foundation/tracking/SerializableTrackerContent.h"

namespace Lanternfall::Platform {

// Tracker "marketing_id": the advertising identifier at the first login of a profile.
class FirstLoginTrackerContent : public Kestrix::BaseGame::SerializableTrackerContent {
 public:
  Kestrix::BaseGame::Nullable<std::string> acqMarketingId;  // "acq_marketing_id"
};

}  // namespace Lanternfall::Platform
