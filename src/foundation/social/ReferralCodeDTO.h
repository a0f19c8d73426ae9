/*
 * Holds one referral code, with null kept distinct from an empty string.
 */
#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class ReferralCodeDTO : public SerializableDataBase {
 public:
  Nullable<std::string> ReferralCode;
};

}  // namespace Kestrix::BaseGame
