/*
 * Pairs an account service platform with its token.
 */
#pragma once
#include <string>

#include "foundation/login/AccountServicePlatform.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class PlatformBindQueryTokenResponse : public SerializableDataBase {
 public:
  AccountServicePlatform Platform = AccountServicePlatform::Apple;  // "platform"
  // The key is "social_token", not the member's name; keep the value out of logs.
  Nullable<std::string> PlatformToken;                             // "social_token"
};

}  // namespace Kestrix::BaseGame
