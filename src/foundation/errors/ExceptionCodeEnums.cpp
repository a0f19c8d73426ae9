/*
 * Registers text names for the values of nine error-code enums, one KX_ENUM body for each. An
 * error carries just an integer; the range starts in ExceptionCode tell which enum it belongs to,
 * and the entries here pair that enum's values with names. Each name is a string typed separately
 * from its enumerator, so the compiler does not notice when the two drift apart, and a code added
 * to a header needs its own line here. Names are unique only within one enum, so a name in a log
 * needs its enum or number beside it.
 */
#include "foundation/errors/CoreActionExceptionCode.h"
#include "foundation/errors/InterServiceExceptionCode.h"
#include "foundation/errors/InternalServiceExceptionCode.h"
#include "foundation/errors/SessionServiceExceptionCode.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/errors/ClanActionExceptionCode.h"
#include "foundation/errors/LiveEventExceptionCode.h"
#include "foundation/errors/ClientActionProtocolExceptionCode.h"
#include "foundation/errors/ExtenedServiceExceptionCode.h"
#include "foundation/records/SerializableDataRegistration.h"

// Names of the codes, for logs and the error classifier.

KX_ENUM(Kestrix::BaseGame::CoreActionExceptionCode) {
  using E = Kestrix::BaseGame::CoreActionExceptionCode;
  // The string keeps the enumerator's spelling. Five enums here use "Unkonwn", three use "Unknown"
  // and the client protocol enum uses "Unknow", so code that looks for the catch-all entry by name
  // must handle all three. Its value is the range start 0x1001, not 0.
  e.Member("Unkonwn", E::Unkonwn);
  e.Member("UnknownActionType", E::UnknownActionType);
  e.Member("InMaintenance", E::InMaintenance);
  e.Member("InvalidClientVersion", E::InvalidClientVersion);
  e.Member("InvalidActionType", E::InvalidActionType);
  e.Member("CheatAction", E::CheatAction);
  e.Member("IncompatibleLogin", E::IncompatibleLogin);
  e.Member("InvalidSignature", E::InvalidSignature);
  e.Member("IpFenceBlock", E::IpFenceBlock);
  e.Member("InvalidDevicePlatform", E::InvalidDevicePlatform);
  e.Member("RequireLoginToken", E::RequireLoginToken);
  e.Member("InvalidActionRoute", E::InvalidActionRoute);
  // Thirteenth in its enum, so its value is 0x1001 + 12 = 0x100D. An enumerator inserted further
  // up would renumber this one and the others after it; adding at the end keeps existing codes
  // stable.
  e.Member("LoginTokenBroken", E::LoginTokenBroken);
}

KX_ENUM(Kestrix::BaseGame::InterServiceExceptionCode) {
  using E = Kestrix::BaseGame::InterServiceExceptionCode;
  // ExceptionCode starts the inter-service range at 0x2001 and the next one at 0x4001, which
  // leaves room for 0x2000 codes.
  e.Member("Unknown", E::Unknown);
  e.Member("KestrixActionFilterProtocolError", E::KestrixActionFilterProtocolError);
  e.Member("KestrixActionFilterExecutingError", E::KestrixActionFilterExecutingError);
}

KX_ENUM(Kestrix::BaseGame::InternalServiceExceptionCode) {
  using E = Kestrix::BaseGame::InternalServiceExceptionCode;
  e.Member("Unknown", E::Unknown);
  // Both the string and the enumerator read "Cluter", so a search for this error must use that
  // spelling.
  e.Member("ActorCluterUnavailable", E::ActorCluterUnavailable);
  e.Member("ActionMissedPerformer", E::ActionMissedPerformer);
  e.Member("ActionMissedResponse", E::ActionMissedResponse);
  e.Member("EmptyAction", E::EmptyAction);
  e.Member("ActorUnavailable", E::ActorUnavailable);
}

KX_ENUM(Kestrix::BaseGame::SessionServiceExceptionCode) {
  using E = Kestrix::BaseGame::SessionServiceExceptionCode;
  // The session range starts at 0x6001 and the next start is 0x10001, so a code such as 0x6005
  // belongs to this group.
  e.Member("Unknown", E::Unknown);
  e.Member("ForwardNetworkError", E::ForwardNetworkError);
  e.Member("ForwardServerError", E::ForwardServerError);
  e.Member("ForwardCallError", E::ForwardCallError);
  e.Member("LoginRequireDeviceIdError", E::LoginRequireDeviceIdError);
  e.Member("LoginExtractProfileIdError", E::LoginExtractProfileIdError);
  e.Member("LoginSetProfileIdError", E::LoginSetProfileIdError);
  e.Member("SessionNotOpen", E::SessionNotOpen);
  e.Member("SessionExpired", E::SessionExpired);
  e.Member("SessionCreateError", E::SessionCreateError);
  e.Member("SessionCheckError", E::SessionCheckError);
  e.Member("SequenceAhead", E::SequenceAhead);
  e.Member("SequenceDuplicated", E::SequenceDuplicated);
  e.Member("ActionRequireSessionId", E::ActionRequireSessionId);
  e.Member("ActionInvalid", E::ActionInvalid);
  e.Member("DispatchServiceError", E::DispatchServiceError);
  e.Member("DispatchServiceTimeout", E::DispatchServiceTimeout);
  // Distinct from RequireLoginToken in CoreActionExceptionCode: the gateway and the session
  // service have separate codes for login token errors, told apart by range.
  e.Member("LoginRequireLoginTokenError", E::LoginRequireLoginTokenError);
  e.Member("LoginTokenInvalid", E::LoginTokenInvalid);
  e.Member("LoginActionInvalid", E::LoginActionInvalid);
  e.Member("ActionChannelEmpty", E::ActionChannelEmpty);
  e.Member("ActionChannelMismatched", E::ActionChannelMismatched);
  e.Member("PreviousReplayActionError", E::PreviousReplayActionError);
  e.Member("ActionNotRegistered", E::ActionNotRegistered);
  e.Member("SessionEndForRelogin", E::SessionEndForRelogin);
  e.Member("SessionDuplicateCreation", E::SessionDuplicateCreation);
  e.Member("ActionDisallowed", E::ActionDisallowed);
  // Differs from LoginRequireDeviceIdError only by the final 2, so match the whole name; a prefix
  // test would take one for the other.
  e.Member("LoginRequireDeviceIdError2", E::LoginRequireDeviceIdError2);
}

KX_ENUM(Kestrix::BaseGame::GameActionExceptionCode) {
  using E = Kestrix::BaseGame::GameActionExceptionCode;
  // The game range runs from 0x10001 up to the next start, 0x11001, which leaves room for 0x1000
  // codes.
  e.Member("Unkonwn", E::Unkonwn);
  e.Member("PlayerLoadProfileFailed", E::PlayerLoadProfileFailed);
  e.Member("PlayerStartSessionFailed", E::PlayerStartSessionFailed);
  e.Member("PlayerInvalidSession", E::PlayerInvalidSession);
  // Contains the session enum's name ActionRequireSessionId, so a substring search for that one
  // also finds this one.
  e.Member("PlayerActionRequireSessionId", E::PlayerActionRequireSessionId);
  e.Member("PlayerActionRequireProfileId", E::PlayerActionRequireProfileId);
  e.Member("ProcessMessageRequireMessageId", E::ProcessMessageRequireMessageId);
  e.Member("ProcessMessageInternalError", E::ProcessMessageInternalError);
  e.Member("ProcessMessageMismatchItems", E::ProcessMessageMismatchItems);
  e.Member("ProcessMessageMismatchItemLength", E::ProcessMessageMismatchItemLength);
  // This name is also the beginning of the two entries above it, so comparing by prefix would mix
  // up three different errors.
  e.Member("ProcessMessageMismatchItem", E::ProcessMessageMismatchItem);
  e.Member("PlayerProfileNameIsEmpty", E::PlayerProfileNameIsEmpty);
  e.Member("PlayerOutofSyncTest", E::PlayerOutofSyncTest);
  e.Member("PlayerActionOutofSync", E::PlayerActionOutofSync);
  e.Member("ProcessMessageInvalidMessageId", E::ProcessMessageInvalidMessageId);
  e.Member("GameConfigMismatched", E::GameConfigMismatched);
  e.Member("InvalidMessageCategory", E::InvalidMessageCategory);
  e.Member("IllegalBatchMessageCategory", E::IllegalBatchMessageCategory);
  e.Member("ProcessMessageAlreadyRead", E::ProcessMessageAlreadyRead);
  e.Member("ProcessMessageStatusInvalid", E::ProcessMessageStatusInvalid);
  e.Member("ProcessMessageReadError", E::ProcessMessageReadError);
  e.Member("ProcessMessageClaimError", E::ProcessMessageClaimError);
  e.Member("ProfileIdInvalid", E::ProfileIdInvalid);
  e.Member("PlayerNewProfileFailed", E::PlayerNewProfileFailed);
  e.Member("ActionPreHandleError", E::ActionPreHandleError);
  e.Member("PlayerActionInvalidActionTime", E::PlayerActionInvalidActionTime);
  e.Member("RequireActorAction", E::RequireActorAction);
  e.Member("RequireReplayAction", E::RequireReplayAction);
  // Ends with the name of the entry above, RequireReplayAction; the two are separate codes.
  e.Member("ReplayHandlerRequireReplayAction", E::ReplayHandlerRequireReplayAction);
}

KX_ENUM(Kestrix::BaseGame::ClanActionExceptionCode) {
  using E = Kestrix::BaseGame::ClanActionExceptionCode;
  // Clan codes count up from 0x12001: AlreadyJoinedClan, four places on, is 0x12005, and
  // InviteFriendJoinClanFullMember, the last, is 0x12008.
  e.Member("Unkonwn", E::Unkonwn);
  e.Member("InvalidParameter", E::InvalidParameter);
  e.Member("InvalidClan", E::InvalidClan);
  e.Member("NotJoinClanYet", E::NotJoinClanYet);
  e.Member("AlreadyJoinedClan", E::AlreadyJoinedClan);
  e.Member("InviteFriendJoinClanAlreadyJoinedSame", E::InviteFriendJoinClanAlreadyJoinedSame);
  e.Member("InviteFriendJoinClanAlreadyJoinedOther", E::InviteFriendJoinClanAlreadyJoinedOther);
  e.Member("InviteFriendJoinClanFullMember", E::InviteFriendJoinClanFullMember);
}

KX_ENUM(Kestrix::BaseGame::LiveEventExceptionCode) {
  using E = Kestrix::BaseGame::LiveEventExceptionCode;
  // Live event codes have the range from 0x14001 up to the shop start, 0x18001.
  e.Member("Unkonwn", E::Unkonwn);
  e.Member("ActiveLiveEventRevIsZero", E::ActiveLiveEventRevIsZero);
  e.Member("ActiveLiveEventRevInvalid", E::ActiveLiveEventRevInvalid);
}

KX_ENUM(Kestrix::BaseGame::ClientActionProtocolExceptionCode) {
  using E = Kestrix::BaseGame::ClientActionProtocolExceptionCode;
  e.Member("Unknow", E::Unknow);
  // Value 0x20002, so BaseActionException::ToString starts such an error with [0x20002]; that
  // number leads back to this name.
  e.Member("HTTPConnectionFailed", E::HTTPConnectionFailed);
  e.Member("HTTPReponseCorrupt", E::HTTPReponseCorrupt);
  e.Member("ProtocolCorrupt", E::ProtocolCorrupt);
  e.Member("ProtocolError", E::ProtocolError);
  e.Member("ProtocolDataCorrupt", E::ProtocolDataCorrupt);
  // The three mismatch codes are consecutive, 0x20007 to 0x20009, and only the digit tells their
  // names apart.
  e.Member("ProtocolActionMismatch1", E::ProtocolActionMismatch1);
  e.Member("ProtocolActionMismatch2", E::ProtocolActionMismatch2);
  e.Member("ProtocolActionMismatch3", E::ProtocolActionMismatch3);
  e.Member("ProtocolOrderChannelError", E::ProtocolOrderChannelError);
  e.Member("ProtocolLoginResponseInvalid", E::ProtocolLoginResponseInvalid);
  e.Member("RemoteServiceModeError", E::RemoteServiceModeError);
  // Value 0x2000D, away from the other two HTTP codes, 0x20002 and 0x20003. A check for HTTP
  // failures must therefore name all three instead of testing one span of values.
  e.Member("HTTPReponseStatusError", E::HTTPReponseStatusError);
}

KX_ENUM(Kestrix::BaseGame::ExtenedServiceExceptionCode) {
  using E = Kestrix::BaseGame::ExtenedServiceExceptionCode;
  // This range starts at 0x80001, above the client protocol and tournament starts and below the
  // custom start at 0x100001.
  e.Member("Unkonwn", E::Unkonwn);
  e.Member("RedirectionRequireGameMainVersion", E::RedirectionRequireGameMainVersion);
  e.Member("RedirectionRequireGameBuildId", E::RedirectionRequireGameBuildId);
  e.Member("RedirectionRequirePlatformEnum", E::RedirectionRequirePlatformEnum);
  e.Member("RedirectionNoActions", E::RedirectionNoActions);
  e.Member("RedirectionActionsFormatInvalid", E::RedirectionActionsFormatInvalid);
  // One letter short of RedirectionNoActions, which is a different code; take care not to swap
  // them.
  e.Member("RedirectionNoAction", E::RedirectionNoAction);
  e.Member("RedirectionRequireDeviceId", E::RedirectionRequireDeviceId);
}
