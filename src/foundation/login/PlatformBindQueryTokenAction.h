/*
 * Asks for the token of one account service; the platform is its single parameter and starts as
 * Apple.
 */
#pragma once
#include "foundation/login/AccountServicePlatform.h"
#include "foundation/actions/BaseAction.h"

namespace Kestrix::BaseGame {

class PlatformBindQueryTokenAction : public BaseAction {
 public:
  Kestrix::BaseGame::AccountServicePlatform AccountServicePlatform =
      Kestrix::BaseGame::AccountServicePlatform::Apple;  // "platform"
};

}  // namespace Kestrix::BaseGame
