/*
 * Plain data in which the texts may be null and price starts at 0; purchase logs use only title
 * and formattedPrice.
 */
#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// The store's description of a product.
class IapStoreProduct : public SerializableDataBase {
 public:
  Nullable<std::string> itemtype;
  Nullable<std::string> title;
  Nullable<std::string> tier;
  Nullable<std::string> currencyIso;
  // A float can't hold amounts such as 0.99 exactly.
  float price = 0.0f;
  Nullable<std::string> description;
  Nullable<std::string> json;
  Nullable<std::string> formattedPrice;
};

}  // namespace Kestrix::BaseGame
