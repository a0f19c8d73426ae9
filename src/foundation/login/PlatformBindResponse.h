/*
 * Record of a bind attempt: the platform concerned, a token and the outcome code.
 */
#pragma once
#include <string>

#include "foundation/login/AccountServicePlatform.h"
#include "foundation/login/PlatformBindResult.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class PlatformBindResponse : public SerializableDataBase {
 public:
  AccountServicePlatform TargetPlatform = AccountServicePlatform::Apple;  // "target_platform"
  Nullable<std::string> BindToken;                                       // "bind_token"
  // A new object already holds ESuccess, before any reply is read into it.
  PlatformBindResult Result = PlatformBindResult::ESuccess;              // "result"
};

}  // namespace Kestrix::BaseGame
