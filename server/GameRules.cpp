/*
 * Plugs the game's rules into the server: it installs the player-data factory and registers two
 * handlers by action type. Each handler takes the ActionCall and its action and returns a reply
 * object, also when it has nothing to give. ReadCommands only reads configuration, while
 * InputReferralCode changes the calling player and queues a change to another profile. Without
 * LNF_SERVER_WITH_GAME the handlers are compiled out, Install reports false and AddAnswers does
 * nothing.
 */
#include "server/GameRules.h"

#include <memory>

#include "foundation/world/PlayerDataFactory.h"
#include "server/ActionAnswers.h"

#if LNF_SERVER_WITH_GAME
#include "foundation/config/GameConfigCollection.h"
#include "foundation/world/GameWorld.h"
#include "foundation/messages/PlayerMessageItemDTO.h"
#include "game/actions/InputReferralCodeAction.h"
#include "game/actions/InputReferralCodeResult.h"
#include "game/config/DetailStoryConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/data/PlayerAlbum.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/data/PlayerAlbumProxyExtension.h"
#include "game/config/StoryLocsConfig.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/replayactions/story/ReadCommandList.h"
#include "game/responsedtos/LocalizedDetailCommand.h"
#include "game/responsedtos/StoryCommandDetailsDTO.h"
#include "game/serializabledata/DetailCommandConfig.h"
#include "game/serializabledata/DetailEpisodeConfig.h"
#include "server/LiveSession.h"
#include "server/PlayerService.h"
#include "server/ServerRecords.h"
#endif

namespace LnF::Server {

#if LNF_SERVER_WITH_GAME
namespace {

using namespace Kestrix::BaseGame;
using LnF::Game::Config::DetailStoryConfig;
using LnF::Game::Config::StoryLocsConfig;
using LnF::ResponseDTOs::LocalizedDetailCommand;
using LnF::ResponseDTOs::StoryCommandDetailsDTO;

// The numbers are not padded: prefix "DIALOGUE", season 1, episode 2 and command 30 give
// "DIALOGUE.S1E2.30". The lookup is by this exact string, so the form must match the keys in the
// StoryLocs configuration.
std::string Key(const std::string& prefix, int32_t season, int32_t episode, int32_t commandId) {
  return prefix + ".S" + std::to_string(season) + "E" + std::to_string(episode) + "." + std::to_string(commandId);
}

// The text of a key in one language; the key itself when the key is missing,
// as the game's offline lookup does.
Nullable<std::string> TextOf(const StoryLocsConfig* locs, const std::string& key, size_t language, bool* found = nullptr) {
  const std::shared_ptr<LnF::Game::Config::CommandLoc>* loc =
      locs && locs->localizes ? locs->localizes->Find(key) : nullptr;
  // Set before the language is looked at, so it tells that the key has an entry, not that the
  // entry has a text in this language.
  if (found) *found = loc && *loc;
  if (!loc || !*loc || !(*loc)->trans || language >= (*loc)->trans->size()) return key;
  return (*loc)->trans->at(language);
}

// The detail records of the asked episode with their texts in the asked
// language (the first language when it has not this one).
std::shared_ptr<SerializableDataBase> ReadCommands(ActionCall& call, LnF::ReplayActions::ReadCommandList& action) {
  auto reply = std::make_shared<StoryCommandDetailsDTO>();
  reply->season = action.Season;
  reply->episode = action.Episode;
  // The list exists from here on, so the early return below answers with an empty list, not a null
  // one.
  reply->commandLocConfigs.emplace();
  const auto& configs = call.live.world->ConfigCollection();
  auto detail = std::dynamic_pointer_cast<DetailStoryConfig>(configs->TryGetConfig("DetailStory"));
  auto locs = std::dynamic_pointer_cast<StoryLocsConfig>(configs->TryGetConfig("StoryLocs"));
  std::shared_ptr<LnF::Game::SerializableData::DetailEpisodeConfig> episode;
  if (!detail || !detail->TryGetEpisode(action.Season, action.Episode, episode) || !episode || !episode->commands)
    return reply;
  // Index into each entry's trans. With languages {"en", "ja"} and lang "ja" it becomes 1; an
  // unlisted lang, or no list at all, leaves it 0.
  size_t language = 0;
  if (locs && locs->languages)
    for (size_t i = 0; i < locs->languages->size(); ++i)
      if (locs->languages->at(i) == action.lang) {
        language = i;
        break;
      }
  for (const auto& [id, command] : *episode->commands) {
    if (!command) continue;
    auto entry = std::make_shared<LocalizedDetailCommand>();
    entry->command = command;
    // The text keys use the command's own id, not the map's key.
    const int32_t commandId = command->commandId;
    // Story text wins: a command with both kinds gets no choice texts, and one with neither still
    // goes out with its command alone.
    if (command->HasStoryText()) {
      entry->storyText = TextOf(locs.get(), Key("DIALOGUE", action.Season, action.Episode, commandId), language);
      // TextOf gives back the key when nothing is found. Without this flag a command with no
      // override would show "OVERRIDENAME.S1E2.30" as the speaker's name.
      bool named = false;
      auto name = TextOf(locs.get(), Key("OVERRIDENAME", action.Season, action.Episode, commandId), language, &named);
      if (named) entry->overrideName = name;
    } else if (command->HasChoiceText()) {
      entry->choiceTexts.emplace();
      // One text per target node, counted from 1: three nodes read CHOICE_1 to CHOICE_3. No node
      // list gives an empty list of texts.
      size_t options = command->targetNodes ? command->targetNodes->size() : 0;
      for (size_t i = 1; i <= options; ++i)
        entry->choiceTexts->push_back(
            TextOf(locs.get(), Key("CHOICE_" + std::to_string(i), action.Season, action.Episode, commandId), language));
    }
    reply->commandLocConfigs->push_back(entry);
  }
  return reply;
}

// Somebody else's code, once per player: the entering player gets the
// configured reward as a mail to claim, the code's owner a count of one more
// invited friend. A code that cannot be taken is answered "not accepted".
std::shared_ptr<SerializableDataBase> InputReferralCode(ActionCall& call, LnF::Actions::InputReferralCodeAction& action) {
  auto reply = std::make_shared<LnF::Actions::InputReferralCodeResult>();
  const std::string code = action.Code.value_or("");
  auto album = LnF::Game::Data::PlayerAlbumProxyExtension::GetPlayerAlbum(*call.live.world->Player());
  // Cheap refusals come before the store lookup. beInvited, set further down, is what makes a
  // second code fail here, and the last test stops players from entering their own.
  if (code.empty() || !album || album->BeInvited() || call.profile.referralCode == code) return reply;
  auto owner = call.service.Store().ProfileIdOfReferralCode(code);
  if (!owner) return reply;

  // The reward is built before anything is changed, so an item id that std::stoi throws on leaves
  // both players as they were. With no reward configured the list stays empty and the mail is
  // still sent.
  std::vector<PlayerMessageItemDTO> reward;
  auto config = std::dynamic_pointer_cast<LnF::Game::Config::PlayerConfig>(
      call.live.world->ConfigCollection()->TryGetConfig("Player"));
  if (config && config->inputReferralCodeReward)
    for (const auto& [id, amount] : *config->inputReferralCodeReward) {
      PlayerMessageItemDTO item;
      item.ItemId = std::stoi(id);
      item.Amount = amount;
      reward.push_back(item);
    }
  PlayerMessageItemDTO invited;
  invited.ItemId = 100;  // InviteCode: one more friend who entered the code
  invited.Amount = 1;
  // The owner's profile is not touched here but by a callback queued under the owner's id. It runs
  // after this function has returned, so it holds invited by value; service is held by reference
  // and must outlive the queue. When the call has no queue, the owner's count is skipped.
  if (call.afterBatch)
    call.afterBatch->emplace_back(*owner, [&service = call.service, invited](LnF::Server::ServerProfileRecord& profile) {
      service.AddMessage(profile, "ReferralCode", "ReferralCodeCounting", {invited}, std::nullopt);
    });

  reply->Result = true;
  // The entering player's own profile is at hand in the call, so this mail is added at once and
  // goes back in the reply as well.
  reply->RewardMessage = call.service.AddMessage(call.profile, "ReferralCode", "InputReferralCodeReward", reward,
                                                 std::nullopt);
  // The client marks itself invited too; the stored record keeps it past the next login.
  album->Writer()->beInvited = true;
  return reply;
}

}  // namespace
#endif

// The factory is set through a static call, not per GameServer, so it belongs before the first new
// player is made.
bool GameRules::Install() {
#if LNF_SERVER_WITH_GAME
  Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
  return true;
#else
  return false;
#endif
}

// The template argument picks the action class a handler answers, and it must match the handler's
// second parameter. A further non-replay action needs one more line here.
void GameRules::AddAnswers([[maybe_unused]] ActionAnswers& answers) {
#if LNF_SERVER_WITH_GAME
  answers.Add<LnF::ReplayActions::ReadCommandList>(ReadCommands);
  answers.Add<LnF::Actions::InputReferralCodeAction>(InputReferralCode);
#endif
}

}  // namespace LnF::Server
