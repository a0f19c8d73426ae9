#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/util/singletons/PatternSingleton.h"
#include "platform/purchase/StoreProduct.h"
#include "platform/purchase/StoreProductCount.h"

namespace Lanternfall::Platform {

// The local record of owned products, kept in the preference store. Only
// purchases that the receipt-validation service and the game server accepted
// are saved; the others live in memory for the run. No game rule reads it.
class UserInventory : public Pattern::Singleton<UserInventory> {
 public:
  static constexpr const char* kPreferenceKey = "VANTOREL_Player_Pref_Inventory_Key";

  const std::vector<std::shared_ptr<StoreProductCount>>& OwnedProduct() const { return _ownedProduct; }

  // A consumable adds to the count of its entry; any other product is owned
  // once and takes the newer flag. A new product gets an entry of its own.
  // Nothing changes for a missing product or one without a type.
  void AddProduct(uint32_t count, const std::shared_ptr<StoreProduct>& product, bool validated);
  // Takes count off the product's entry, removing it when nothing is left;
  // false, with no change, for more than it holds or a product it lacks.
  bool TryRemoveProduct(uint32_t count, const std::shared_ptr<StoreProduct>& product);
  // Writes the validated entries and saves the preference store at once.
  void SaveInventory();

 private:
  friend class Pattern::Singleton<UserInventory>;
  UserInventory();
  std::shared_ptr<StoreProductCount> Find(const StoreProduct& product) const;

  std::vector<std::shared_ptr<StoreProductCount>> _ownedProduct;
};

}  // namespace Lanternfall::Platform
