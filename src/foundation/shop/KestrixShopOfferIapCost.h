#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopOfferIapCost : public SerializableDataBase {
 public:
  // The store product id.
  Nullable<std::string> bundleId;
};

}  // namespace Kestrix::BaseGame
