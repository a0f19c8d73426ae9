/*
 * Tells which profile a social account is bound to, beside the platform and token.
 */
#pragma once
#include <string>

#include "foundation/login/AccountServicePlatform.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class PlatformBindStatusResponse : public SerializableDataBase {
 public:
  AccountServicePlatform Platform = AccountServicePlatform::Apple;  // "platform"
  // A credential like the token of the bind actions, so keep it out of logs.
  Nullable<std::string> SocialToken;                               // "social_token"
  Nullable<std::string> BoundProfileId;                            // "bound_profile_id"
};

}  // namespace Kestrix::BaseGame
