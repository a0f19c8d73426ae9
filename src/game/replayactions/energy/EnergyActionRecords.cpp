// Record declarations of the energy, timer, pet-name, gacha and collection actions.
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "game/replayactions/items/BuyGacha.h"
#include "game/replayactions/energy/ClaimAdEnergy.h"
#include "game/replayactions/items/ClaimCollectionRewardByAmount.h"
#include "game/replayactions/items/ClaimCollectionRewardByItem.h"
#include "game/replayactions/items/ClaimDailyShareGacha.h"
#include "game/replayactions/energy/ClaimMinigameEnergy.h"
#include "game/replayactions/energy/ClaimOneTimeFreeEnergy.h"
#include "game/replayactions/energy/ClaimShareEnergy.h"
#include "game/replayactions/items/EnsureCollection.h"
#include "game/replayactions/story/OpenEarlybird.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/replayactions/story/SetPetName.h"

using Kestrix::BaseGame::ActionAttribute;
using Kestrix::BaseGame::ActionChannel;
using Kestrix::BaseGame::ActionParameterAttribute;

// Shared opening of the records below: the base class and the channel. It uses the name c, so it
// works only where a KX_RECORD body supplies it. The last statement has no semicolon, so the
// caller writes it. It expands to two statements, so an unbraced if would cover just the first.
#define LNF_REPLAY_ACTION_BASE()             \
  c.Base<Kestrix::BaseGame::ReplayAction>(); \
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay))

// No field is declared, so the action itself is the whole request.
KX_RECORD(LnF::ReplayActions::RefillDailyEnergy) { LNF_REPLAY_ACTION_BASE(); }

KX_RECORD(LnF::ReplayActions::ClaimAdEnergy) {
  LNF_REPLAY_ACTION_BASE();
  // The declared parameter name is lower case while the member is capitalised, so renaming the
  // member must leave this string alone.
  KX_FIELD_ATTR(ActionParameterAttribute("behaviour"), Behaviour);
}

KX_RECORD(LnF::ReplayActions::ClaimShareEnergy) { LNF_REPLAY_ACTION_BASE(); }

KX_RECORD(LnF::ReplayActions::ClaimDailyShareGacha) { LNF_REPLAY_ACTION_BASE(); }

// The sku does not travel.
KX_RECORD(LnF::ReplayActions::ClaimOneTimeFreeEnergy) { LNF_REPLAY_ACTION_BASE(); }

// Both values that the handler reads are declared here; a member without a field line would stay
// behind like the sku above.
KX_RECORD(LnF::ReplayActions::ClaimMinigameEnergy) {
  LNF_REPLAY_ACTION_BASE();
  KX_FIELD_ATTR(ActionParameterAttribute("Cards"), Cards);
  KX_FIELD_ATTR(ActionParameterAttribute("AdsWatched"), AdsWatched);
}

KX_RECORD(LnF::ReplayActions::OpenEarlybird) {
  LNF_REPLAY_ACTION_BASE();
  // Here the parameter name matches the member letter for letter, unlike the pet name below.
  KX_FIELD_ATTR(ActionParameterAttribute("EarlybirdId"), EarlybirdId);
}

KX_RECORD(LnF::ReplayActions::SetPetName) {
  LNF_REPLAY_ACTION_BASE();
  // The string starts with a small letter and the member with a capital, so neither can be derived
  // from the other by copying.
  KX_FIELD_ATTR(ActionParameterAttribute("petName"), PetName);
}

// The purchase carries no parameters of its own.
KX_RECORD(LnF::ReplayActions::BuyGacha) { LNF_REPLAY_ACTION_BASE(); }

KX_RECORD(LnF::ReplayActions::ClaimCollectionRewardByItem) {
  LNF_REPLAY_ACTION_BASE();
  // This record and the next are separate actions with different parameters: one names an item,
  // the other an achievement.
  KX_FIELD_ATTR(ActionParameterAttribute("itemId"), itemId);
}

KX_RECORD(LnF::ReplayActions::ClaimCollectionRewardByAmount) {
  LNF_REPLAY_ACTION_BASE();
  KX_FIELD_ATTR(ActionParameterAttribute("achievementID"), achievementID);
}

KX_RECORD(LnF::ReplayActions::EnsureCollection) {
  LNF_REPLAY_ACTION_BASE();
  // The plural name sets this parameter apart from the itemId of ClaimCollectionRewardByItem, and
  // the two are not interchangeable.
  KX_FIELD_ATTR(ActionParameterAttribute("itemIds"), itemIds);
}
