#pragma once
#include <cstdint>

#include "foundation/actions/ActorAction.h"

namespace LnF::Actions {

// One gacha draw; only the server applies it and answers with the item won
// (LnF::ResponseDTOs::OpenGachaDTO).
class OpenGacha : public Kestrix::BaseGame::ActorAction {
 public:
  enum class GachaType : int32_t {
    Refer = 0,    // a draw earned by referrals
    UseItem = 1,  // a draw of PlayerItem.gachaTimes
  };

  GachaType type = GachaType::Refer;  // "type", by member name
};

}  // namespace LnF::Actions
