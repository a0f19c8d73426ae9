/*
 * Holds one certification string; null means unset and differs from an empty string.
 */
#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class FriendCertificationDTO : public SerializableDataBase {
 public:
  Nullable<std::string> certification;
};

}  // namespace Kestrix::BaseGame
