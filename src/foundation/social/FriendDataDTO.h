/*
 * One friend entry: a profile id and a platform name, each null until set.
 */
#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class FriendDataDTO : public SerializableDataBase {
 public:
  Nullable<std::string> friendProfileId;
  Nullable<std::string> socialPlatform;
};

}  // namespace Kestrix::BaseGame
