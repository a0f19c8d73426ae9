/*
 * Builds products from two sources and merges them. The game's own list comes from
 * FromTessaroJson, while the constructor reads a product as the store describes it, including the
 * nested details text that ParseFromJson unpacks. OpenIABManager then calls Verify on the game's
 * product with the store's one, which copies the filled fields and marks it as purchasable.
 * Unreadable text or numbers throw from the constructors, so callers must be ready to catch.
 */
#include "platform/purchase/StoreProduct.h"

#include "engine/device/Log.h"
#include "foundation/util/helpers/JsonUtilityHelper.h"
#include "platform/purchase/StoreJson.h"

namespace Lanternfall::Platform {

namespace {

// Null and empty count alike, since fields read through StoreJson::Text are empty, not null, when
// the member is absent.
bool Empty(const Kestrix::BaseGame::Nullable<std::string>& text) { return !text || text->empty(); }

}  // namespace

StoreProduct::StoreProduct(std::string_view text) {
  engine::json::JsonValue tree = StoreJson::ParseObject(text, "the store's product");
  itemtype = StoreJson::Text(tree, "itemType");
  id = StoreJson::Text(tree, "sku");
  type = StoreJson::Text(tree, "type");
  std::string priceValue = StoreJson::Text(tree, "priceValue");
  // An empty text would make Decimal throw, so a product without "priceValue" keeps the price's
  // initial value.
  if (!priceValue.empty()) price = StoreJson::Decimal(priceValue, "the product's \"priceValue\"");
  currency_iso = StoreJson::Text(tree, "currencyCode");
  title = StoreJson::Text(tree, "title");
  description = StoreJson::Text(tree, "description");
  json = StoreJson::Text(tree, "json");
  // Runs after the outer fields are read, because the nested details override the price and
  // currency taken from them.
  ParseFromJson();
  // Still unset only when there was no nested text, as ParseFromJson fills it in otherwise. A
  // price of 1.99 with "EUR" gives "1.99EUR".
  if (!formattedPrice) formattedPrice = StoreJson::PriceText(price) + currency_iso.value_or("");
}

Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<StoreProduct>>> StoreProduct::FromTessaroJson(
    std::string_view text) {
  // A null result is passed on as null, which keeps it distinct from an empty list.
  auto products = Framework::Utils::JsonUtilityHelper::FromJsonArray<std::shared_ptr<StoreProduct>>(text);
  // A null entry is no product: it would only fail every lookup later.
  if (products) std::erase(*products, nullptr);
  return products;
}

// Reads the details text held in the json field. Price and currency are replaced only by members
// that are present, and the display text is composed after both, so it shows the final values.
void StoreProduct::ParseFromJson() {
  if (Empty(json)) return;
  engine::json::JsonValue details = StoreJson::ParseObject(*json, "the store's product details");
  std::string micros = StoreJson::Text(details, "price_amount_micros");
  if (!micros.empty()) price = StoreJson::Micros(micros, "the product's \"price_amount_micros\"");
  std::string currency = StoreJson::Text(details, "price_currency_code");
  if (!currency.empty()) currency_iso = currency;
  std::string priceText = StoreJson::Text(details, "price");
  // The store's own price text wins over the composed one, as it is already formatted for display.
  formattedPrice = priceText.empty() ? StoreJson::PriceText(price) + currency_iso.value_or("") : priceText;

  std::string intro = StoreJson::Text(details, "introductoryPrice");
  // Without an introductory price text no discount is built, and introductoryPrice keeps its
  // earlier value.
  if (intro.empty()) return;
  auto discount = std::make_shared<StoreProductDiscount>();
  discount->formattedPrice = intro;
  discount->numberOfUnits = 1;
  // A missing cycle count reads as 0, while a count that is no whole number throws and leaves
  // introductoryPrice unassigned.
  discount->numberOfperiods =
      StoreJson::Int(StoreJson::Text(details, "introductoryPriceCycles"), "the product's \"introductoryPriceCycles\"");
  discount->subscriptionPeriod = StoreJson::Text(details, "introductoryPricePeriod");
  std::string introMicros = StoreJson::Text(details, "introductoryPriceAmountMicros");
  if (!introMicros.empty())
    discount->price = StoreJson::Micros(introMicros, "the product's \"introductoryPriceAmountMicros\"");
  // The discount takes the product's currency, already updated from the details above.
  discount->currency_iso = currency_iso;
  discount->freeTrialPeriod = StoreJson::Text(details, "freeTrialPeriod");
  introductoryPrice = discount;
  engine::Log::Info("Intro price found " + *discount->formattedPrice);
  engine::Log::Info("Intro price periods " + std::to_string(discount->numberOfperiods));
  engine::Log::Info("Intro price period " + *discount->subscriptionPeriod);
  engine::Log::Info("Intro price  " + StoreJson::PriceText(discount->price));
  engine::Log::Info("Intro price iso " + discount->currency_iso.value_or(""));
  engine::Log::Info("Free trial period " + *discount->freeTrialPeriod);
}

// Merges the store's answer into the game's product. Empty store fields do not erase existing
// values. The id and type stay the game's own, and it is that type which decides how
// OpenIABManager::Purchase launches the product.
void StoreProduct::Verify(const StoreProduct& storeProduct) {
  if (!Empty(storeProduct.currency_iso)) currency_iso = storeProduct.currency_iso;
  if (!Empty(storeProduct.description)) description = storeProduct.description;
  if (!Empty(storeProduct.formattedPrice)) formattedPrice = storeProduct.formattedPrice;
  if (!Empty(storeProduct.json)) json = storeProduct.json;
  if (!Empty(storeProduct.tier)) tier = storeProduct.tier;
  if (!Empty(storeProduct.title)) title = storeProduct.title;
  // A price of 0 counts as not given, so the earlier price stays.
  if (storeProduct.price != 0) price = storeProduct.price;
  // The store's item type is preferred and its plain type is the fallback; both go into itemtype,
  // not into type.
  if (!Empty(storeProduct.itemtype)) itemtype = storeProduct.itemtype;
  else if (!Empty(storeProduct.type)) itemtype = storeProduct.type;
  // Copied even when null, unlike the fields above, so an offer the store no longer lists
  // disappears. The discount object is shared with the store's product, not duplicated.
  introductoryPrice = storeProduct.introductoryPrice;
  verified = true;
}

std::string StoreProduct::ToString() const {
  std::string text = "Product:";
  // Leaves out the label together with a null or empty value, so the line shows only filled
  // fields, plus the price and the verified flag, which are always written.
  auto add = [&text](const char* label, const Nullable<std::string>& value) {
    if (!Empty(value)) text += label + *value;
  };
  add(" | id: ", id);
  add(" | type: ", type);
  add(" | title: ", title);
  add(" | tier: ", tier);
  add(" | currency_iso: ", currency_iso);
  text += " | price: " + StoreJson::PriceText(price);
  add(" | description: ", description);
  add(" | formattedPrice: ", formattedPrice);
  text += std::string(" | verified: ") + (verified ? "True" : "False");
  return text;
}

// Reads a discount given as its own JSON object. Missing counts become 0, and a missing
// "priceValue" keeps the price's initial value, from which the display text is still composed.
StoreProductDiscount::StoreProductDiscount(std::string_view text) {
  engine::json::JsonValue tree = StoreJson::ParseObject(text, "the introductory price");
  std::string priceValue = StoreJson::Text(tree, "priceValue");
  if (!priceValue.empty()) price = StoreJson::Decimal(priceValue, "the introductory \"priceValue\"");
  currency_iso = StoreJson::Text(tree, "currencyCode");
  formattedPrice = StoreJson::PriceText(price) + *currency_iso;
  subscriptionPeriod = StoreJson::Text(tree, "subscriptionPeriod");
  paymentMode = StoreJson::Text(tree, "paymentMode");
  numberOfUnits = StoreJson::Int(StoreJson::Text(tree, "numberOfUnits"), "the introductory \"numberOfUnits\"");
  numberOfperiods = StoreJson::Int(StoreJson::Text(tree, "numberOfperiods"), "the introductory \"numberOfperiods\"");
  engine::Log::Info("Intro formatted price :" + *formattedPrice);
  engine::Log::Info("Intro payment mode :" + *paymentMode);
}

}  // namespace Lanternfall::Platform
