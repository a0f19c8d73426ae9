#pragma once
#include <cstdint>
#include <string>

#include "foundation/tracking/SerializableTrackerContent.h"

namespace Lanternfall::Platform {

// Tracker "share_post": a secret scene shared from the album.
class SharePostTrackerContent : public Kestrix::BaseGame::SerializableTrackerContent {
 public:
  Kestrix::BaseGame::Nullable<std::string> networkType;  // "network_type"
  Kestrix::BaseGame::Nullable<std::string> sceneId;      // "scene_id"
  Kestrix::BaseGame::Nullable<std::string> code;         // "code"
  Kestrix::BaseGame::Nullable<std::string> itemId;       // "item_id"
  int32_t itemAmount = 0;                                // "item_amount"
};

}  // namespace Lanternfall::Platform
