/*
 * Wraps the friend entries. The list starts empty, not null, but it can be set to null and its
 * pointers can be null.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/social/FriendDataDTO.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class FriendDTO : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<FriendDataDTO>>> friends = std::vector<std::shared_ptr<FriendDataDTO>>();
};

}  // namespace Kestrix::BaseGame
