/*
 * Reaches the logged-in player's data through one installed host, and runs the load chain and the
 * chapter switch. GameWorld, PlayerData and PlayerSave each build on the one before and pass a
 * null on, while the two energy readers turn that null into an exception. LoadLocal stores its
 * callbacks and runs through GetSave, GetSaveAction and OnSaveGet to OnPlayerLoaded before it
 * returns. SetHost has to come first: without a host the data reads as null and EpisodeLoading
 * only logs an error.
 */
#include "game/shell/Player.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/device/Log.h"
#include "foundation/world/GameWorld.h"
#include "foundation/world/PlayerData.h"
#include "game/config/EpisodeConfig.h"
#include "game/config/StoryConfig.h"
#include "game/data/PlayerSaveProxyExtension.h"
#include "game/shell/EpisodeInfo.h"

namespace Lanternfall {

namespace {

// Kept outside the class instance, so SetHost works before a Player exists.
std::shared_ptr<IPlayerShellHost> s_host;

}  // namespace

void Player::SetHost(std::shared_ptr<IPlayerShellHost> host) { s_host = std::move(host); }

const std::shared_ptr<IPlayerShellHost>& Player::Host() { return s_host; }

void Player::OnAwake() { engine::Log::Info("Player:OnAwake"); }

std::shared_ptr<Kestrix::BaseGame::GameWorld> Player::GameWorld() const { return s_host ? s_host->GameWorld() : nullptr; }

std::shared_ptr<Kestrix::BaseGame::PlayerData> Player::PlayerData() const {
  auto world = GameWorld();
  return world ? world->Player() : nullptr;
}

std::shared_ptr<LnF::Game::Data::PlayerSaveProxy> Player::PlayerSave() const {
  auto data = PlayerData();
  return data ? LnF::Game::Data::PlayerSaveProxyExtension::GetPlayerSave(*data) : nullptr;
}

int64_t Player::currentDailyEnergy() const {
  auto save = PlayerSave();
  if (!save) throw std::logic_error("Player: no logged-in player to read the energy of");
  return save->currentEnergy();
}

int64_t Player::currentBonusEnergy() const {
  auto save = PlayerSave();
  if (!save) throw std::logic_error("Player: no logged-in player to read the energy of");
  return save->currentBonusEnergy();
}

void Player::LoadLocal(LoadedCallback onLoaded, LoadErrorCallback onError) {
  engine::Log::Info("Player:LoadLocal");
  // Both callbacks are stored before the chain starts, because OnPlayerLoaded uses them up within
  // this same call.
  m_OnPlayerLoaded = std::move(onLoaded);
  m_OnPlayerLoadError = std::move(onError);
  GetSave();
}

void Player::GetSave() {
  engine::Log::Info("Player:GetSave");
  GetSaveAction();
}

void Player::GetSaveAction() {
  engine::Log::Info("Player:GetSaveAction");
  OnSaveGet();
}

void Player::OnSaveGet() {
  engine::Log::Info("Player:OnSaveGet");
  OnPlayerLoaded();
}

void Player::OnPlayerLoaded() {
  engine::Log::Info("Player:OnPlayerLoaded");
  // Set before the callback runs, so isLoaded() is already true inside it.
  m_isLoaded = true;
  // Success drops the error callback uncalled, which also releases whatever it captured.
  m_OnPlayerLoadError = nullptr;
  // Taken out first: the callback may start another load.
  LoadedCallback loaded = std::exchange(m_OnPlayerLoaded, nullptr);
  if (loaded) loaded();
}

void Player::UnloadPlayer() {
  engine::Log::Info("Player:UnloadPlayer");
  if (s_host) s_host->DeleteDataCenter();
  m_isLoaded = false;
}

void Player::OnProgressionPosted() {
  engine::Log::Info("Player:OnProgressionPosted");
  auto posted = std::exchange(m_OnProgressionPosted, nullptr);
  if (posted) posted(false);
}

void Player::EpisodeLoading(int episode) {
  engine::Log::Info("Player:EpisodeLoading" + std::to_string(episode));
  if (!s_host) {
    engine::Log::Error("Player:EpisodeLoading without a host to load the episode");
    return;
  }
  std::shared_ptr<EpisodeInfo> descriptor;
  auto story = s_host->StoryConfig();
  std::shared_ptr<LnF::Game::Config::EpisodeConfig> found;
  // No story, no match and a null match all leave the descriptor null. For a match the id is
  // passed as null, so EpisodeInfo treats it as a main episode and makes the id itself, "S01E02"
  // for season 1, episode 2.
  if (story && story->TryGetEpisode(s_host->ActiveStorySeason(), episode, found) && found)
    descriptor = std::make_shared<EpisodeInfo>(found->title, found->season, found->episode, std::string(""), std::nullopt,
                                               std::string(""));
  // The old stage goes before the new load begins, even when no episode was found.
  s_host->UnloadEpisodeStage();
  s_host->LoadEpisode(descriptor);
}

}  // namespace Lanternfall
