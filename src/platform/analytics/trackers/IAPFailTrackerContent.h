#pragma once
#include <cstdint>
#include <string>

#include "foundation/tracking/SerializableTrackerContent.h"

namespace Lanternfall::Platform {

// Tracker "iap_fail": a purchase the store failed or put off, or whose receipt was refused.
class IAPFailTrackerContent : public Kestrix::BaseGame::SerializableTrackerContent {
 public:
  Kestrix::BaseGame::Nullable<std::string> transctionId;  // "transaction_id"
  Kestrix::BaseGame::Nullable<std::string> bundleId;      // "bundle_id"
  Kestrix::BaseGame::Nullable<std::string> failStatus;    // "fail_status"
};

}  // namespace Lanternfall::Platform
