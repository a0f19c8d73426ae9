/*
 * Answers lookups on the held shop data, treating a null data pointer or null map as an empty
 * shop. Offer lookups are passed on to KestrixShopData.
 */
#include "foundation/shop/KestrixShop.h"

namespace Kestrix::BaseGame {

std::shared_ptr<KestrixShopCategory> KestrixShop::GetCategory(const Nullable<std::string>& categoryName) const {
  if (!categoryName || !data || !data->categories) return nullptr;
  // Find yields a pointer to the stored entry, so null means the name is unknown.
  const auto* found = data->categories->Find(*categoryName);
  return found ? *found : nullptr;
}

std::vector<std::string> KestrixShop::GetCategoryNames() const {
  std::vector<std::string> names;
  if (!data || !data->categories) return names;
  names.reserve(data->categories->size());
  for (const auto& entry : *data->categories) names.push_back(entry.first);
  return names;
}

std::shared_ptr<KestrixShopOffer> KestrixShop::GetOffer(const Nullable<std::string>& offerId) const {
  return data ? data->GetOffer(offerId) : nullptr;
}

}  // namespace Kestrix::BaseGame
