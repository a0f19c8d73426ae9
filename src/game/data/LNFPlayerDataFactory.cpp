/*
 * Maps each proxy key to a function that builds a proxy, and writes the starting values of a new
 * player. The constructor fills the map, CreateProxy looks a key up in it, and RegisterProxy adds
 * or replaces an entry. InitNewPlayerData builds no proxies itself: it fetches the progression and
 * save proxies from the player data it is given, checks everything it needs, then writes through
 * their records and saves.
 */
#include "game/data/LNFPlayerDataFactory.h"

#include "foundation/errors/BaseActionException.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/iap/IapSubscriptionDataProxy.h"
#include "foundation/world/InvalidPlayerDataProxyTypeException.h"
#include "foundation/world/PlayerData.h"
#include "game/config/PlayerConfig.h"
#include "game/config/StoryConfig.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/data/PlayerItemProxy.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/data/PlayerSaveProxyExtension.h"

namespace LnF::Game::Data {

using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::GameActionExceptionCode;
using LnF::Game::Config::EpisodeConfig;
using LnF::Game::Config::PlayerConfig;
using LnF::Game::Config::StoryConfig;

namespace {

// Returns a function rather than a proxy, so each CreateProxy call gets a separate instance and
// players do not share one.
template <class T>
LNFPlayerDataFactory::ProxyCreator Creator() {
  return [] { return std::make_shared<T>(); };
}

// Does not return, so a pointer tested by a failing check is not reached afterwards and can be
// used without a second test.
[[noreturn]] void NewPlayerFailed(const std::string& message) {
  throw BaseActionException(static_cast<int32_t>(GameActionExceptionCode::PlayerNewProfileFailed), message);
}

}  // namespace

LNFPlayerDataFactory::LNFPlayerDataFactory() {
  m_Creators.Set(PlayerSaveProxy::DefaultProxyTypeKey, Creator<PlayerSaveProxy>());
  m_Creators.Set(PlayerAlbumProxy::DefaultProxyTypeKey, Creator<PlayerAlbumProxy>());
  m_Creators.Set(PlayerProgressionProxy::DefaultProxyTypeKey, Creator<PlayerProgressionProxy>());
  m_Creators.Set(Kestrix::BaseGame::IapSubscriptionDataProxy::DefaultProxyTypeKey,
                 Creator<Kestrix::BaseGame::IapSubscriptionDataProxy>());
  m_Creators.Set(PlayerItemProxy::DefaultProxyTypeKey, Creator<PlayerItemProxy>());
}

// The list is fixed: a key added with RegisterProxy can be built by CreateProxy but does not
// appear here.
std::vector<std::string> LNFPlayerDataFactory::GetProxyTypes() {
  return {PlayerSaveProxy::DefaultProxyTypeKey, PlayerProgressionProxy::DefaultProxyTypeKey,
          PlayerAlbumProxy::DefaultProxyTypeKey, Kestrix::BaseGame::IapSubscriptionDataProxy::DefaultProxyTypeKey,
          PlayerItemProxy::DefaultProxyTypeKey};
}

std::shared_ptr<Kestrix::BaseGame::DataProxy> LNFPlayerDataFactory::CreateProxy(const std::string& type) {
  const ProxyCreator* creator = m_Creators.Find(type);
  // RegisterProxy accepts an empty function; the second test reports it like an unknown key
  // instead of letting the call throw std::bad_function_call.
  if (!creator || !*creator) throw Kestrix::BaseGame::InvalidPlayerDataProxyTypeException(type);
  return (*creator)();
}

void LNFPlayerDataFactory::RegisterProxy(const std::string& type, ProxyCreator creator) {
  m_Creators.Set(type, std::move(creator));
}

void LNFPlayerDataFactory::InitNewPlayerData(
    const std::string&, Kestrix::BaseGame::PlayerData& playerData,
    const std::shared_ptr<Kestrix::BaseGame::GameConfigCollection>& gameConfigCollection,
    const std::shared_ptr<Kestrix::BaseGame::IRandom>&, int64_t,
    const std::shared_ptr<Kestrix::BaseGame::WakeClient>&) {
  if (!gameConfigCollection) NewPlayerFailed("A new player needs the game configurations");
  // An entry of another class casts to null, so it is refused by the same checks as no entry at
  // all.
  const auto playerConfig = std::dynamic_pointer_cast<PlayerConfig>(gameConfigCollection->TryGetConfig("Player"));
  const auto storyConfig = std::dynamic_pointer_cast<StoryConfig>(gameConfigCollection->TryGetConfig("Story"));
  if (!playerConfig) NewPlayerFailed("A new player needs the \"Player\" configuration");
  if (!storyConfig) NewPlayerFailed("A new player needs the \"Story\" configuration");
  std::shared_ptr<EpisodeConfig> episode;
  if (!storyConfig->TryGetEpisode(1, 1, episode)) NewPlayerFailed("The story has no episode 1 of season 1");
  // Two commands are needed: the first one is where the player resumes, the key one is where the
  // player stands.
  const auto first = episode->GetCommandByIndex(0);
  const int32_t keyIndex = episode->GetFirstKeyCommandIndex();
  const auto key = episode->GetCommandByIndex(keyIndex);
  if (!first || !key) NewPlayerFailed("Episode 1 of season 1 has no key command");

  const auto progressionProxy = PlayerProgressionProxyExtension::GetPlayerProgression(playerData);
  const auto saveProxy = PlayerSaveProxyExtension::GetPlayerSave(playerData);
  // A proxy can be present and still hold no record, after AssignGameData got a record of another
  // class, so Writer() is tested as well.
  const auto progression = progressionProxy ? progressionProxy->Writer() : nullptr;
  const auto save = saveProxy ? saveProxy->Writer() : nullptr;
  if (!progression || !save) NewPlayerFailed("The player data has no progression or save record");

  // The writes start only after the last check. With the first key command at index 3, for
  // example, resume_runtime_command_idx is 0 and runtime_command_idx is 3, while both branch
  // indexes name the branch that starts with the first command.
  progression->currentSeason = 1;
  progression->currentEpisode = 1;
  progression->currentAffinityPoint = 0;
  progression->resumeCommandId = first->commandId;
  progression->resume_runtime_command_idx = 0;
  progression->resume_runtime_branch_idx = episode->FindBranchIndexFromBranchStartCommandId(first->commandId);
  progression->currentCommandId = key->commandId;
  progression->lastChoiceId = -1;
  progression->runtime_command_idx = keyIndex;
  progression->runtime_branch_idx = progression->resume_runtime_branch_idx;

  // The daily maximum goes to the daily energy and startEnergy to the separate bonus energy. The
  // update timers are left as they are.
  save->currentEnergy = playerConfig->maxDailyEnergy;
  save->currentBonusEnergy = playerConfig->startEnergy;

  // Comes last, so the position and the energies are saved together.
  playerData.Save();
}

}  // namespace LnF::Game::Data
