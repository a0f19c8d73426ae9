#pragma once
#include <cstdint>

#include "foundation/errors/ExceptionCode.h"

namespace Kestrix::BaseGame {

// Errors of clan actions. Consecutive from the range start.
enum class ClanActionExceptionCode : int32_t {
  Unkonwn = ExceptionCode::ClanExceptionCodeStart,
  InvalidParameter,
  InvalidClan,
  NotJoinClanYet,
  AlreadyJoinedClan,
  InviteFriendJoinClanAlreadyJoinedSame,
  InviteFriendJoinClanAlreadyJoinedOther,
  InviteFriendJoinClanFullMember,
};

}  // namespace Kestrix::BaseGame
