/*
 * Action that carries one platform value, Apple unless the caller sets another.
 */
#pragma once
#include "foundation/AccountServicePlatform.h"
#include "foundation/BaseAction.h"

namespace Kestrix::BaseGame {

class PlatformBindQueryTokenAction : public BaseAction {
 public:
  // The type is written in full because the member has the same name and hides it inside the
  // class.
  Kestrix::BaseGame::AccountServicePlatform AccountServicePlatform =
      Kestrix::BaseGame::AccountServicePlatform::Apple;  // "platform"
};

}  // namespace Kestrix::BaseGame
