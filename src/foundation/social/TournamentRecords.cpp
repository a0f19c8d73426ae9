// Record declarations of tournaments.
#include "foundation/records/CustomsObject.h"
#include "foundation/shop/ItemReward.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/social/TournamentEventConfig.h"
#include "foundation/social/TournamentPlayerStatus.h"
#include "foundation/social/TournamentReward.h"
#include "foundation/social/TournamentStatusResponseDto.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;

KX_RECORD(Kestrix::BaseGame::TournamentEventConfig) {
  c.Attribute(SerializableDataClassAttribute("TournamentEventConfig"));
  KX_FIELD("event_id", EventId);
  KX_FIELD("rewards", Rewards);
  KX_FIELD("customs", Customs);
}

KX_RECORD(Kestrix::BaseGame::TournamentReward) {
  c.Attribute(SerializableDataClassAttribute("TournamentReward"));
  KX_FIELD("rank", Rank);
  // This key is camel case, unlike its neighbours, and has to be matched letter for letter.
  KX_FIELD("itemRewards", ItemRewards);
}

// The header sits with the shop code, but the keys are registered here; TournamentReward nests
// this type in its item list.
KX_RECORD(Kestrix::BaseGame::ItemReward) {
  c.Attribute(SerializableDataClassAttribute("ItemReward"));
  KX_FIELD("id", id);
  KX_FIELD("amount", amount);
}

KX_RECORD(Kestrix::BaseGame::CustomsObject) {
  c.Attribute(SerializableDataClassAttribute("CustomsObject"));
  KX_FIELD("key", Key);
  KX_FIELD("value", Value);
}

KX_RECORD(Kestrix::BaseGame::TournamentStatusResponseDto) {
  c.Attribute(SerializableDataClassAttribute("TournamentStatusResponseDto"));
  KX_FIELD("my_status", MyStatus);
  // Separate from the flag inside my_status, which is written there as HasGotReward. Setting one
  // does not set the other.
  KX_FIELD("has_got_reward", HasGotReward);
  KX_FIELD("top_list", TopList);
}

KX_RECORD(Kestrix::BaseGame::TournamentPlayerStatus) {
  // The registered name differs from the class name, so a lookup by name must use
  // TournamentStatus.
  c.Attribute(SerializableDataClassAttribute("TournamentStatus"));
  KX_FIELD("profile_id", ProfileId);
  KX_FIELD("name", Name);
  KX_FIELD("index", Index);
  KX_FIELD("score", Score);
  // Written like the member name, while the response record above uses has_got_reward for its own
  // flag.
  KX_FIELD("HasGotReward", HasGotReward);
}
