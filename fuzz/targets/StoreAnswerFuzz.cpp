// The store's texts as the billing code reads them: the plug-in's product and
// purchase JSON, an introductory offer, the receipt service's product list
// and the saved inventory. Each reads or is refused with an error; a saved
// inventory read writes back to text that reads again, the written form settling.
#include <stdexcept>

#include "FuzzSupport.h"
#include "foundation/plainjson/PlainJsonMapping.h"
#include "foundation/plainjson/PlainJsonSettings.h"
#include "platform/kits/StorePurchase.h"
#include "platform/purchase/StoreProduct.h"
#include "platform/purchase/jsonRootStoreProductCount.h"

using namespace Lanternfall::Platform;

namespace {

template <class Read>
void Refused(Read read) {
  try {
    read();
  } catch (const std::runtime_error&) {
  }
}

std::shared_ptr<jsonRootStoreProductCount> ReadInventory(std::string_view text) {
  try {
    return Kestrix::BaseGame::PlainJsonMapping::Deserialize<jsonRootStoreProductCount>(
        text, Kestrix::BaseGame::PlainJsonSettings{});
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

std::string WriteInventory(const std::shared_ptr<jsonRootStoreProductCount>& root) {
  return Kestrix::BaseGame::PlainJsonMapping::Serialize(root, Kestrix::BaseGame::PlainJsonSettings{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lnf_fuzz::Prepare();
  const std::string_view text = lnf_fuzz::Text(data, size);

  Refused([&] {
    StoreProduct product(text);
    (void)product.ToString();
  });
  Refused([&] { StoreProductDiscount discount(text); });
  Refused([&] { (void)StorePurchase::FromJson(text)->ToString(); });
  (void)StoreProduct::FromTessaroJson(text);

  auto inventory = ReadInventory(text);
  if (!inventory) return 0;
  lnf_fuzz::CheckWritingSettles(WriteInventory(inventory), [](const std::string& written) {
    auto again = ReadInventory(written);
    if (!again) lnf_fuzz::Fail("written inventory does not read back", written);
    return WriteInventory(again);
  });
  return 0;
}
