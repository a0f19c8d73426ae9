#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class PlayerPreferenceDTO : public SerializableDataBase {
 public:
  Nullable<std::string> TimeZone;  // "time_zone", an IANA zone id
  Nullable<std::string> Tag;       // "tag", handed to the configuration loader at login
};

}  // namespace Kestrix::BaseGame
