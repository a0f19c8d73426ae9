/*
 * Declares the text names of the action channels.
 */
#include "foundation/actions/ActionChannel.h"

#include "foundation/records/SerializableDataRegistration.h"

// Halving over these 11 members tests index 5, Social, then index 2, OrderPlayer, so adding or
// reordering members can change the text of value 1.
KX_ENUM(Kestrix::BaseGame::ActionChannel) {
  using Kestrix::BaseGame::ActionChannel;
  e.Member("None", ActionChannel::None);
  e.Member("PlayerAsyncReplay", ActionChannel::PlayerAsyncReplay);
  e.Member("OrderPlayer", ActionChannel::OrderPlayer);
  e.Member("PlayerProgression", ActionChannel::PlayerProgression);
  e.Member("Player", ActionChannel::Player);
  e.Member("Social", ActionChannel::Social);
  e.Member("Matchmaking", ActionChannel::Matchmaking);
  e.Member("Clan", ActionChannel::Clan);
  e.Member("Search", ActionChannel::Search);
  e.Member("Friend", ActionChannel::Friend);
  e.Member("Max", ActionChannel::Max);
}
