// The purchase records in the plain member mapping: the receipt-validation
// service's product list and the saved inventory are keyed by these names.
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "platform/purchase/StoreProduct.h"
#include "platform/purchase/StoreProductCount.h"
#include "platform/purchase/StoreProductDiscount.h"
#include "platform/purchase/jsonRootStoreProductCount.h"

// An introductory offer is stored nested in its product, under introductoryPrice below. Keep the
// key spellings exactly, "numberOfperiods" included: a value saved under another spelling is no
// longer found.
KX_PLAIN_CLASS(Lanternfall::Platform::StoreProductDiscount) {
  KX_PLAIN("formattedPrice", formattedPrice);
  KX_PLAIN("currency_iso", currency_iso);
  KX_PLAIN("price", price);
  KX_PLAIN("paymentMode", paymentMode);
  KX_PLAIN("subscriptionPeriod", subscriptionPeriod);
  KX_PLAIN("numberOfperiods", numberOfperiods);
  KX_PLAIN("numberOfUnits", numberOfUnits);
  KX_PLAIN("freeTrialPeriod", freeTrialPeriod);
}

// The verified flag and the store's raw "json" text are saved too, so a product read back from the
// inventory carries them without a new Verify.
KX_PLAIN_CLASS(Lanternfall::Platform::StoreProduct) {
  KX_PLAIN("id", id);
  KX_PLAIN("type", type);
  KX_PLAIN("itemtype", itemtype);
  KX_PLAIN("title", title);
  KX_PLAIN("tier", tier);
  KX_PLAIN("currency_iso", currency_iso);
  KX_PLAIN("price", price);
  KX_PLAIN("description", description);
  KX_PLAIN("json", json);
  KX_PLAIN("formattedPrice", formattedPrice);
  KX_PLAIN("verified", verified);
  KX_PLAIN("introductoryPrice", introductoryPrice);
}

// Product is written as a whole object, not as an id, so a saved entry can be read without the
// product list.
KX_PLAIN_CLASS(Lanternfall::Platform::StoreProductCount) {
  KX_PLAIN("product", product);
  KX_PLAIN("count", count);
  KX_PLAIN("tessaroValidated", tessaroValidated);
}

// Wraps the list so the saved text has an object at its root.
KX_PLAIN_CLASS(Lanternfall::Platform::jsonRootStoreProductCount) { KX_PLAIN("array", array); }
