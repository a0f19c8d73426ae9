#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/shop/KestrixShopCategory.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/base/MapValueRange.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopPromotionEvent;

class KestrixShopData : public SerializableDataBase {
 public:
  using CategoryMap = OrderedMap<std::string, std::shared_ptr<KestrixShopCategory>>;
  using OfferMap = OrderedMap<std::string, std::shared_ptr<KestrixShopOffer>>;

  Nullable<CategoryMap> categories = CategoryMap();
  Nullable<OfferMap> offers = OfferMap();
  Nullable<std::vector<std::shared_ptr<KestrixShopPromotionEvent>>> promotionEvents =
      std::vector<std::shared_ptr<KestrixShopPromotionEvent>>();

  // Null for a none or empty id and for an unknown one.
  std::shared_ptr<KestrixShopOffer> GetOffer(const Nullable<std::string>& offerId) const;

  // Enumerating the shop data yields its categories in map order.
  MapValueRange<CategoryMap>::iterator begin() const { return MapValueRange<CategoryMap>(categories).begin(); }
  MapValueRange<CategoryMap>::iterator end() const { return MapValueRange<CategoryMap>(categories).end(); }
};

}  // namespace Kestrix::BaseGame
