/*
 * Links a slot id to an offer id; either can be null without the other.
 */
#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopSlot : public SerializableDataBase {
 public:
  Nullable<std::string> slotId;
  Nullable<std::string> offerId;
};

}  // namespace Kestrix::BaseGame
