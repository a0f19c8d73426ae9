// Record declarations of the story actions and of the ReadCommandList reply.
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/replayactions/story/ReadCommandList.h"
#include "game/replayactions/story/SwitchEpisode.h"
#include "game/replayactions/story/UnlockedInvitedSecretScene.h"
#include "game/replayactions/items/UpdateCollection.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"
#include "game/responsedtos/LocalizedDetailCommand.h"
#include "game/responsedtos/StoryCommandDetailsDTO.h"

using Kestrix::BaseGame::ActionAttribute;
using Kestrix::BaseGame::ActionChannel;
using Kestrix::BaseGame::ActionParameterAttribute;
using Kestrix::BaseGame::SerializableDataClassAttribute;

// Parameters are bound under names spelled out here, which need not match the members:
// commandIndex is registered as "currentCommandIndex". Renaming a member therefore leaves its
// registered name alone, but editing a string changes it.
KX_RECORD(LnF::ReplayActions::UpdatePlayerProgression) {
  c.Base<Kestrix::BaseGame::ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_FIELD_ATTR(ActionParameterAttribute("season_number"), SeasonNumber);
  KX_FIELD_ATTR(ActionParameterAttribute("episode_number"), EpisodeNumber);
  KX_FIELD_ATTR(ActionParameterAttribute("lastChoice"), lastChoice);
  KX_FIELD_ATTR(ActionParameterAttribute("currentCommandIndex"), commandIndex);
  KX_FIELD_ATTR(ActionParameterAttribute("snapshot"), snapshot);
}

// The position is registered as "season" and "episode" here, not as "season_number" and
// "episode_number" like in UpdatePlayerProgression, so the two declarations are not
// interchangeable.
KX_RECORD(LnF::ReplayActions::SwitchEpisode) {
  c.Base<Kestrix::BaseGame::ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_FIELD_ATTR(ActionParameterAttribute("season"), season);
  KX_FIELD_ATTR(ActionParameterAttribute("episode"), episode);
}

// Shares its three position names with UpdatePlayerProgression, then adds the item; it declares
// neither a choice nor a snapshot.
KX_RECORD(LnF::ReplayActions::UpdateCollection) {
  c.Base<Kestrix::BaseGame::ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_FIELD_ATTR(ActionParameterAttribute("season_number"), SeasonNumber);
  KX_FIELD_ATTR(ActionParameterAttribute("episode_number"), EpisodeNumber);
  KX_FIELD_ATTR(ActionParameterAttribute("currentCommandIndex"), commandIndex);
  KX_FIELD_ATTR(ActionParameterAttribute("itemCollectionId"), itemCollectionId);
  KX_FIELD_ATTR(ActionParameterAttribute("itemId"), itemId);
  KX_FIELD_ATTR(ActionParameterAttribute("itemAmount"), itemAmount);
}

// No parameter is declared because the pre-handler decides from the player's album data and the
// album configuration alone.
KX_RECORD(LnF::ReplayActions::UnlockedInvitedSecretScene) {
  c.Base<Kestrix::BaseGame::ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}

// These names start with capitals, apart from "lang", so they differ in case from those of
// SwitchEpisode.
KX_RECORD(LnF::ReplayActions::ReadCommandList) {
  c.Base<Kestrix::BaseGame::ReplayAction>();
  // The flag states that no pre-handler exists for this action; adding one means changing it here
  // too.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
  KX_FIELD_ATTR(ActionParameterAttribute("Season"), Season);
  KX_FIELD_ATTR(ActionParameterAttribute("Episode"), Episode);
  KX_FIELD_ATTR(ActionParameterAttribute("CommandId"), CommandId);
  KX_FIELD_ATTR(ActionParameterAttribute("lang"), lang);
}

// A reply is plain data: it has a class name but no ReplayAction base and no channel, and its
// fields are registered without parameter attributes.
KX_RECORD(LnF::ResponseDTOs::StoryCommandDetailsDTO) {
  c.Attribute(SerializableDataClassAttribute("StoryCommandDetailsDTO"));
  KX_FIELD("season", season);
  KX_FIELD("episode", episode);
  KX_FIELD("commandLocConfigs", commandLocConfigs);
}

// Declared in the same way as the reply above, since it is data and not an action.
KX_RECORD(LnF::ResponseDTOs::LocalizedDetailCommand) {
  c.Attribute(SerializableDataClassAttribute("LocalizedDetailCommand"));
  KX_FIELD("command", command);
  KX_FIELD("storyText", storyText);
  KX_FIELD("overrideName", overrideName);
  KX_FIELD("choiceTexts", choiceTexts);
}
