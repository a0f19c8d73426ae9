/*
 * Holds the owned products in memory and mirrors the validated ones to the preference store as
 * JSON. The constructor loads the saved list, AddProduct and TryRemoveProduct look entries up by
 * product id and change them, and each successful change ends in SaveInventory, which rewrites the
 * whole list.
 */
#include "platform/purchase/UserInventory.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/device/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "platform/purchase/jsonRootStoreProductCount.h"

namespace Lanternfall::Platform {

namespace {

// Held as a signed 64-bit value so that comparing and adding counts happens without wrapping at 32
// bits.
constexpr int64_t kMaxCount = std::numeric_limits<uint32_t>::max();

const Kestrix::BaseGame::PlainJsonSettings& Settings() {
  static const Kestrix::BaseGame::PlainJsonSettings settings{};
  return settings;
}

}  // namespace

// Entries are appended directly rather than through AddProduct, so loading does not write back. An
// entry left out here disappears from the store at the next save.
UserInventory::UserInventory() {
  if (!engine::PlayerPrefs::HasKey(kPreferenceKey)) return;
  std::string text = engine::PlayerPrefs::GetString(kPreferenceKey);
  std::shared_ptr<jsonRootStoreProductCount> root;
  try {
    root = Kestrix::BaseGame::PlainJsonMapping::Deserialize<jsonRootStoreProductCount>(text, Settings());
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("UserInventory: the saved inventory cannot be read, it starts empty: ") +
                         error.what());
    return;
  }
  if (!root || !root->array) return;
  for (auto& entry : *root->array) {
    // An entry without a product, or with a count no purchase gives, cannot be
    // looked up or added to; it is left out rather than trusted.
    if (!entry || !entry->product || entry->count < 0 || entry->count > kMaxCount) {
      engine::Log::Warning("UserInventory: a saved entry without a product or with a bad count is left out");
      continue;
    }
    _ownedProduct.push_back(entry);
  }
}

std::shared_ptr<StoreProductCount> UserInventory::Find(const StoreProduct& product) const {
  for (const auto& entry : _ownedProduct) {
    // The product is dereferenced unchecked: the constructor and AddProduct let no entry in
    // without one.
    if (entry->product->id == product.id) return entry;
  }
  return nullptr;
}

void UserInventory::AddProduct(uint32_t count, const std::shared_ptr<StoreProduct>& product, bool validated) {
  if (!product) {
    engine::Log::Info("product == null");
    return;
  }
  if (product->Type().empty()) {
    engine::Log::Info("product.type IsNullOrEmpty");
    return;
  }
  std::shared_ptr<StoreProductCount> entry = Find(*product);
  if (!entry) {
    _ownedProduct.push_back(std::make_shared<StoreProductCount>(count, product, validated));
  } else if (product->Type() == "consumable") {
    // The sum is formed in 64 bits and then capped: 4294967290 plus 10 becomes 4294967295 instead
    // of wrapping to 4.
    entry->count = std::min(entry->count + count, kMaxCount);
  } else {
    engine::Log::Info("Item already owned.");
    entry->tessaroValidated = validated;
  }
  SaveInventory();
}

bool UserInventory::TryRemoveProduct(uint32_t count, const std::shared_ptr<StoreProduct>& product) {
  if (!product) return false;
  std::shared_ptr<StoreProductCount> entry = Find(*product);
  // With 3 owned, removing 5 fails, removing 2 leaves 1, and removing 3 erases the entry.
  if (!entry || count > entry->count) return false;
  if (count < entry->count) {
    entry->count -= count;
  } else {
    std::erase(_ownedProduct, entry);
  }
  SaveInventory();
  return true;
}

void UserInventory::SaveInventory() {
  auto root = std::make_shared<jsonRootStoreProductCount>();
  // Creates the list even when nothing qualifies, so an empty inventory is saved as an empty array
  // and replaces the old one.
  root->array.emplace();
  for (const auto& entry : _ownedProduct) {
    if (entry->tessaroValidated) root->array->push_back(entry);
  }
  engine::PlayerPrefs::SetString(kPreferenceKey, Kestrix::BaseGame::PlainJsonMapping::Serialize(root, Settings()));
  engine::PlayerPrefs::Save();
}

}  // namespace Lanternfall::Platform
