#pragma once
#include <memory>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "platform/purchase/StoreProductCount.h"

namespace Lanternfall::Platform {

// The saved form of the inventory: {"array": [...]}.
class jsonRootStoreProductCount : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<StoreProductCount>>> array;
};

}  // namespace Lanternfall::Platform
