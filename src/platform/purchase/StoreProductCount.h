#pragma once
#include <cstdint>
#include <memory>

#include "foundation/records/SerializableDataBase.h"
#include "platform/purchase/StoreProduct.h"

namespace Lanternfall::Platform {

// One owned product of the inventory.
class StoreProductCount : public Kestrix::BaseGame::SerializableDataBase {
 public:
  StoreProductCount() = default;
  StoreProductCount(uint32_t count, std::shared_ptr<StoreProduct> product, bool validated)
      : product(std::move(product)), count(count), tessaroValidated(validated) {}

  std::shared_ptr<StoreProduct> product;
  // Unsigned 32-bit; the member mapping has no unsigned kind, so it is kept
  // in a 64-bit member and saved as the plain number.
  int64_t count = 0;
  // The receipt-validation service and the game server accepted the purchase.
  bool tessaroValidated = false;
};

}  // namespace Lanternfall::Platform
