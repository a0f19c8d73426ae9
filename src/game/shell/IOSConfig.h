#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall {

// The same identities as AndroidConfig; only the Android ones are read.
class IOSConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::string> PollexId = std::string();
  Kestrix::BaseGame::Nullable<std::string> OverrideRatingURL = std::string();
  Kestrix::BaseGame::Nullable<std::string> IronSourceId = std::string();
};

}  // namespace Lanternfall
