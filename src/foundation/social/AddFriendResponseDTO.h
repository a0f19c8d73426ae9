/*
 * Reports one flag, which stays false until it is set.
 */
#pragma once

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class AddFriendResponseDTO : public SerializableDataBase {
 public:
  bool success = false;
};

}  // namespace Kestrix::BaseGame
