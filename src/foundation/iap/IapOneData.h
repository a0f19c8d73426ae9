#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// The store's purchase record, copied field by field from the store plug-in.
class IapOneData : public SerializableDataBase {
 public:
  Nullable<std::string> itemType;
  Nullable<std::string> orderId;
  Nullable<std::string> packageName;
  Nullable<std::string> sku;
  int64_t purchaseTime = 0;
  int32_t purchaseState = 0;
  Nullable<std::string> developerPayload;
  Nullable<std::string> token;
  Nullable<std::string> originalJson;
  Nullable<std::string> signature;
  Nullable<std::string> appstoreName;
  Nullable<std::string> receipt;

  // Text for log lines. The token, the store's JSON (which repeats the token),
  // the signature and the receipt are proof of purchase: only their length is shown.
  std::string ToLogString() const;
};

}  // namespace Kestrix::BaseGame
