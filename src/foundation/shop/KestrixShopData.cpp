/*
 * Finds an offer by its map key, turning away null and empty ids before the search.
 */
#include "foundation/shop/KestrixShopData.h"

namespace Kestrix::BaseGame {

std::shared_ptr<KestrixShopOffer> KestrixShopData::GetOffer(const Nullable<std::string>& offerId) const {
  if (!offerId || offerId->empty() || !offers) return nullptr;
  const auto* found = offers->Find(*offerId);
  return found ? *found : nullptr;
}

}  // namespace Kestrix::BaseGame
