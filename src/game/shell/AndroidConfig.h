#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall {

// Store and kit identities of one platform in the client settings.
class AndroidConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  // The analytics application id.
  Kestrix::BaseGame::Nullable<std::string> PollexId = std::string();
  // The store page the rating request opens.
  Kestrix::BaseGame::Nullable<std::string> OverrideRatingURL = std::string();
  // The rewarded-video advert kit's application key.
  Kestrix::BaseGame::Nullable<std::string> IronSourceId = std::string();
};

}  // namespace Lanternfall
