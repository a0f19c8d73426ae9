/*
 * Plain record tying an offer id and a promotion id, both nullable, to a numeric interval.
 */
#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class BasePackSelection : public SerializableDataBase {
 public:
  int32_t interval = 0;
  Nullable<std::string> offerId;
  Nullable<std::string> promotionId;
};

}  // namespace Kestrix::BaseGame
