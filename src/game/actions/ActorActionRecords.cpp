// Record declarations of the game's own actor actions and their replies.
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "game/actions/AlbumInvitedData.h"
#include "game/actions/GetAlbumInvitedData.h"
#include "game/actions/InputReferralCodeAction.h"
#include "game/actions/InputReferralCodeResult.h"
#include "game/actions/OpenGacha.h"
#include "game/responsedtos/OpenGachaDTO.h"

using Kestrix::BaseGame::ActionAttribute;
using Kestrix::BaseGame::ActionChannel;
using Kestrix::BaseGame::ActionParameterAttribute;
using Kestrix::BaseGame::SerializableDataClassAttribute;

// The type field travels by member name, so renaming a text here changes the data format even
// though the numbers 0 and 1 stay the same.
KX_ENUM(LnF::Actions::OpenGacha::GachaType) {
  using enum LnF::Actions::OpenGacha::GachaType;
  e.Member("Refer", Refer);
  e.Member("UseItem", UseItem);
}

// Replayed by the server alone: nothing to apply on the client.
KX_RECORD(LnF::Actions::OpenGacha) {
  c.Base<Kestrix::BaseGame::ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
  KX_FIELD_ATTR(ActionParameterAttribute("type"), type);
}

KX_RECORD(LnF::ResponseDTOs::OpenGachaDTO) {
  // The registered name differs from the C++ class name, so look for GachaItemDTO, not
  // OpenGachaDTO, in serialized data.
  c.Attribute(SerializableDataClassAttribute("GachaItemDTO"));
  KX_FIELD("id", ItemId);
  KX_FIELD("amount", Amount);
}

KX_RECORD(LnF::Actions::InputReferralCodeAction) {
  c.Base<Kestrix::BaseGame::ActorAction>();
  // Unlike OpenGacha, this action uses the Player channel and leaves the pre-handler setting at
  // its default.
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_FIELD_ATTR(ActionParameterAttribute("code"), Code);
}

KX_RECORD(LnF::Actions::InputReferralCodeResult) {
  c.Attribute(SerializableDataClassAttribute("InputReferralCodeResult"));
  KX_FIELD("result", Result);
  // The key is spelled in snake case, unlike the C++ member. The value is a nested PlayerMessage
  // pointer that stays null unless a reward is set.
  KX_FIELD("reward_message", RewardMessage);
}

// No fields are declared because the action carries no parameters of its own; the base and the
// channel are all it needs.
KX_RECORD(LnF::Actions::GetAlbumInvitedData) {
  c.Base<Kestrix::BaseGame::ActorAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
}

KX_RECORD(LnF::Actions::AlbumInvitedData) {
  c.Attribute(SerializableDataClassAttribute("AlbumInvitedData"));
  KX_FIELD("invited", Invited);
}
