/*
 * Action that bundles three shared records describing a purchase to redeem.
 */
#pragma once
#include <memory>

#include "foundation/IapOneData.h"
#include "foundation/IapStoreProduct.h"
#include "foundation/IapTessaroReceipt.h"
#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class IapRedeemAction : public BaseAction {
 public:
  // The three pointers start null, so test the one you need before dereferencing it.
  std::shared_ptr<IapOneData> OneData;
  std::shared_ptr<IapTessaroReceipt> TessaroReceipt;
  std::shared_ptr<IapStoreProduct> StoreProduct;
};

}  // namespace Kestrix::BaseGame
