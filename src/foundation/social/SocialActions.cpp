// Action declarations of the referral code, friends, player tags, tournaments and
// world broadcasts, and the tournament records that carry a schedule.
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/social/AddFriend.h"
#include "foundation/social/GetFriends.h"
#include "foundation/social/GetReferralCodeAction.h"
#include "foundation/social/GetTournamentReward.h"
#include "foundation/social/GetTournamentSettings.h"
#include "foundation/social/InviteFriendsFromSocial.h"
#include "foundation/social/JoinTournament.h"
#include "foundation/social/PullBroadcastMessages.h"
#include "foundation/social/QueryTournamentStatus.h"
#include "foundation/social/RefreshPlayerTagsAction.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/social/TournamentConfig.h"
#include "foundation/social/TournamentConfigCollection.h"

using namespace Kestrix::BaseGame;

// Each block registers one class: Base links it to its parent, Attribute attaches its descriptor,
// and the property or field lines pair a JSON key with a C++ member. Keys are written in the order
// of these lines.
KX_RECORD(Kestrix::BaseGame::GetReferralCodeAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
}

// Friend is not a replay channel, so HasPreHandler comes out false here without being set.
KX_RECORD(Kestrix::BaseGame::GetFriends) {
  c.Base<ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::Friend));
}

KX_RECORD(Kestrix::BaseGame::AddFriend) {
  c.Base<ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::Friend));
  KX_PROPERTY_ATTR(ActionParameterAttribute("invite_player_id"), invitePlayerId);
  KX_PROPERTY_ATTR(ActionParameterAttribute("invite_certification"), inviteCertification);
  // The key is invite_socialPlatform, with a capital P, while FriendDataDTO uses social_platform
  // for its member of the same name.
  KX_PROPERTY_ATTR(ActionParameterAttribute("invite_socialPlatform"), socialPlatform);
}

KX_RECORD(Kestrix::BaseGame::InviteFriendsFromSocial) {
  c.Base<ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::Friend));
}

KX_RECORD(Kestrix::BaseGame::RefreshPlayerTagsAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
}

KX_RECORD(Kestrix::BaseGame::GetTournamentSettings) {
  c.Base<BaseAction>();
  // Player has no pre-handler by default, so this call states the default outright. On a replay
  // channel such as PlayerAsyncReplay it would change the result.
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
}

KX_RECORD(Kestrix::BaseGame::JoinTournament) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  // The join, query and reward actions use the same two keys, so with equal ids their JSON differs
  // in s_t alone.
  KX_PROPERTY_ATTR(ActionParameterAttribute("tournament_id"), TournamentId);
  KX_PROPERTY_ATTR(ActionParameterAttribute("event_id"), EventId);
}

KX_RECORD(Kestrix::BaseGame::QueryTournamentStatus) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  KX_PROPERTY_ATTR(ActionParameterAttribute("tournament_id"), TournamentId);
  KX_PROPERTY_ATTR(ActionParameterAttribute("event_id"), EventId);
}

KX_RECORD(Kestrix::BaseGame::GetTournamentReward) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  KX_PROPERTY_ATTR(ActionParameterAttribute("tournament_id"), TournamentId);
  KX_PROPERTY_ATTR(ActionParameterAttribute("event_id"), EventId);
}

KX_RECORD(Kestrix::BaseGame::PullBroadcastMessages) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  // Key and member have different names. The member can be renamed along with this line, but a new
  // key would change the JSON.
  KX_PROPERTY_ATTR(ActionParameterAttribute("last_update_time"), lastUpdateTimestamp);
}

// This record and the next are data, not actions, so they get a class name instead of a channel.
KX_RECORD(Kestrix::BaseGame::TournamentConfigCollection) {
  c.Attribute(SerializableDataClassAttribute("TournamentConfigCollection"));
  KX_FIELD("configs", Configs);
}

KX_RECORD(Kestrix::BaseGame::TournamentConfig) {
  // Ties the record to EventActivity, which holds the schedule; the lines below add just the
  // tournament's own fields.
  c.Base<EventActivity>();
  c.Attribute(SerializableDataClassAttribute("TournamentConfig"));
  KX_FIELD("id", Id);
  KX_FIELD("name", Name);
  KX_FIELD("type", Type);
  KX_FIELD("event_list", EventList);
}
