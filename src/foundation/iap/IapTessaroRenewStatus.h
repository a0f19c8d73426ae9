/*
 * Holds the renewal status text that IapTessaroReceipt carries and prints in its log string.
 */
#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class IapTessaroRenewStatus : public SerializableDataBase {
 public:
  Nullable<std::string> status;
};

}  // namespace Kestrix::BaseGame
