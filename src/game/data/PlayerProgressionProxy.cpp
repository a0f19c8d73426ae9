/*
 * Holds the player's story position and fits it to the loaded story. PostLoad finds the "Story"
 * configuration, looks up the current episode in it and moves the position onto a key command, or
 * throws when the story no longer fits. Reads go through Read(), which falls back to a default
 * record, and changes through Record(), which throws without one. The season list is indexed by
 * season number minus one.
 */
#include "game/data/PlayerProgressionProxy.h"

#include <stdexcept>

#include "engine/text/Format.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/config/GameConfigCollection.h"

namespace LnF::Game::Data {

using Kestrix::BaseGame::BaseActionException;
using LnF::Game::Config::EpisodeConfig;
using LnF::Game::Config::StoryConfig;

namespace {

[[noreturn]] void ThrowNotCompatable(const std::string& lack) {
  throw BaseActionException(PlayerProgressionProxy::NotCompatableConfigCode,
                            "Last progression is not compatable with new story config.  Lack of " + lack);
}

// Turns an absent command into the incompatibility exception, so callers receive an id that the
// episode holds.
int32_t CommandIdAt(const EpisodeConfig& episode, int32_t index) {
  auto command = episode.GetCommandByIndex(index);
  if (!command) ThrowNotCompatable(engine::text::Format("command at index {0}", index));
  return command->commandId;
}

}  // namespace

void PlayerProgressionProxy::AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) {
  playerProgression = std::dynamic_pointer_cast<PlayerProgression>(std::move(gameData));
}

const PlayerProgression& PlayerProgressionProxy::Read() const {
  // Static because getters such as petName() and snapshot() return references into it.
  static const PlayerProgression empty;
  return playerProgression ? *playerProgression : empty;
}

PlayerProgression& PlayerProgressionProxy::Record() {
  if (!playerProgression) throw std::logic_error("PlayerProgression proxy holds no record");
  return *playerProgression;
}

std::shared_ptr<EpisodeConfig> PlayerProgressionProxy::GetCurrentEpisodeConfig() const {
  return m_Story ? m_Story->GetEpisode(currentSeason(), currentEpisode()) : nullptr;
}

std::shared_ptr<SeasonProgression> PlayerProgressionProxy::CurrentSeasonProgressions() const {
  const auto& seasons = Read().seasons;
  const int32_t season = currentSeason();
  // Seasons count from 1: with two entries, season 2 reads index 1 and season 3 gives null. Season
  // 0 must be refused here, as it would pass the size test and then wrap round to a huge index.
  if (!seasons || season < 1 || static_cast<size_t>(season) > seasons->size()) return nullptr;
  return (*seasons)[static_cast<size_t>(season) - 1];
}

void PlayerProgressionProxy::EnsureCurrentSeasonProgression() {
  auto& record = Record();
  if (!record.seasons) record.seasons.emplace();
  auto& seasons = *record.seasons;
  // Compared as signed 64-bit values, so a season of 0 or less appends nothing. With one entry and
  // season 3, two are added and index 2 exists.
  while (static_cast<int64_t>(seasons.size()) < record.currentSeason)
    seasons.push_back(std::make_shared<SeasonProgression>());
  // A null entry read from a reply would leave the handlers nothing to append to.
  if (record.currentSeason >= 1 && !seasons[static_cast<size_t>(record.currentSeason) - 1])
    seasons[static_cast<size_t>(record.currentSeason) - 1] = std::make_shared<SeasonProgression>();
}

void PlayerProgressionProxy::PostLoad(
    std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> gameConfigCollection) {
  DataProxy::PostLoad(gameConfigCollection);
  // Must be set before GetCurrentEpisodeConfig is called below, since that reads m_Story.
  m_Story = gameConfigCollection ? std::dynamic_pointer_cast<StoryConfig>(gameConfigCollection->TryGetConfig("Story"))
                                 : nullptr;
  if (!playerProgression) return;
  auto& p = *playerProgression;
  const auto episode = GetCurrentEpisodeConfig();
  if (!episode) ThrowNotCompatable(engine::text::Format("episode S{0:00}E{1:00}", p.currentSeason, p.currentEpisode));

  // Command indexes can shift when the story changes, so the position is found again from the id.
  // If the command is now at index 4 and the next key command at 6, the player moves to 6. The
  // resume fields stay as they were.
  if (p.currentCommandId != 0) {
    int32_t branch = -1;
    const int32_t index = episode->FindCommandIndexFromCommandId(p.currentCommandId, branch);
    const int32_t key = episode->GetKeyCommandIndex(index);
    if (key < 0) ThrowNotCompatable("commandId " + std::to_string(p.currentCommandId));
    // This lookup can still throw, so it comes before the indexes are written.
    p.currentCommandId = CommandIdAt(*episode, key);
    p.runtime_command_idx = key;
    p.runtime_branch_idx = branch;
    return;
  }

  // Reached when no command is set: the player starts the episode from its beginning.
  const int32_t key = episode->GetKeyCommandIndex(0);
  if (key < 0)
    ThrowNotCompatable(engine::text::Format("key command in the first branch of S{0:00}E{1:00}", p.currentSeason,
                                            p.currentEpisode));
  // Both ids are fetched before the first write, so a throw leaves the record unchanged.
  const int32_t keyId = CommandIdAt(*episode, key);
  const int32_t firstId = CommandIdAt(*episode, 0);
  const int32_t branch = episode->FindFirstBranchIndex();
  p.currentCommandId = keyId;
  p.runtime_command_idx = key;
  p.runtime_branch_idx = branch;
  // Resuming starts at command 0, while the current position is already the key command.
  p.resume_runtime_command_idx = 0;
  p.resumeCommandId = firstId;
  p.resume_runtime_branch_idx = branch;
}

}  // namespace LnF::Game::Data
