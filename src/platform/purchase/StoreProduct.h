#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "platform/purchase/StoreProductDiscount.h"

namespace Lanternfall::Platform {

// One sellable product. The receipt-validation service lists the products
// (id and type); the store confirms them and fills in the rest (Verify).
class StoreProduct : public Kestrix::BaseGame::SerializableDataBase {
 public:
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  StoreProduct() = default;
  // From the billing plug-in's product JSON ("sku", "type", "itemType",
  // "priceValue", "currencyCode", "title", "description", and in "json" the
  // store's own product details). Throws std::runtime_error for a text that
  // is no JSON object or a price that cannot be read as a number.
  explicit StoreProduct(std::string_view json);

  // The products of the receipt-validation service's list (a JSON array of
  // objects keyed by the member names); none, with the error logged, when
  // the text is no such array.
  static Nullable<std::vector<std::shared_ptr<StoreProduct>>> FromTessaroJson(std::string_view text);

  // Reads `json` as the store's product details (price in micros, currency,
  // price text, introductory offer); nothing when it is empty.
  void ParseFromJson();
  // Takes what the store confirmed; the id and type stay as listed.
  void Verify(const StoreProduct& storeProduct);
  std::string ToString() const;

  // The texts of the members, empty for none.
  std::string Id() const { return id.value_or(""); }
  std::string Type() const { return type.value_or(""); }

  Nullable<std::string> id;
  // "consumable", "durable"; anything else is a subscription.
  Nullable<std::string> type;
  Nullable<std::string> itemtype;
  Nullable<std::string> title;
  Nullable<std::string> tier;
  Nullable<std::string> currency_iso;
  float price = 0;
  Nullable<std::string> description;
  Nullable<std::string> json;
  Nullable<std::string> formattedPrice;
  bool verified = false;
  std::shared_ptr<StoreProductDiscount> introductoryPrice;
};

}  // namespace Lanternfall::Platform
