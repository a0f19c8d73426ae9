#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/shop/KestrixShopCategory.h"
#include "foundation/shop/KestrixShopData.h"
#include "foundation/shop/KestrixShopOffer.h"

namespace Kestrix::BaseGame {

// The shop the client holds: one revision of the server's shop data. Not a record.
class KestrixShop {
 public:
  int64_t rev = 0;
  std::shared_ptr<KestrixShopData> data = std::make_shared<KestrixShopData>();

  // Lookups answer null for unknown names and never create entries.
  std::shared_ptr<KestrixShopCategory> GetCategory(const Nullable<std::string>& categoryName) const;
  std::vector<std::string> GetCategoryNames() const;
  std::shared_ptr<KestrixShopOffer> GetOffer(const Nullable<std::string>& offerId) const;
};

}  // namespace Kestrix::BaseGame
