/*
 * Holds when the profile name last changed and whether it was set automatically; the login reply
 * carries it.
 */
#pragma once
#include <cstdint>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class ChangeProfileNameDTO : public SerializableDataBase {
 public:
  int64_t LastChangeTimestamp = 0;  // "last_change_timestamp"
  bool IsAutoSet = false;           // "is_auto_set"
};

}  // namespace Kestrix::BaseGame
