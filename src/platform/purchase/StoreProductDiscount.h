#pragma once
#include <string_view>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Platform {

// A product's introductory offer.
class StoreProductDiscount : public Kestrix::BaseGame::SerializableDataBase {
 public:
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  StoreProductDiscount() = default;
  // From an introductory-price JSON ("priceValue", "currencyCode",
  // "subscriptionPeriod", "paymentMode", "numberOfUnits", "numberOfperiods").
  // Throws std::runtime_error for a text that is no JSON object or a number that cannot be read.
  explicit StoreProductDiscount(std::string_view json);

  Nullable<std::string> formattedPrice;
  Nullable<std::string> currency_iso;
  float price = 0;
  Nullable<std::string> paymentMode;
  Nullable<std::string> subscriptionPeriod;
  int32_t numberOfperiods = 0;
  int32_t numberOfUnits = 0;
  Nullable<std::string> freeTrialPeriod;
};

}  // namespace Lanternfall::Platform
