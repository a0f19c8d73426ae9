#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/replay/BaseHandlerContext.h"
#include "foundation/actions/ReplayAction.h"
#include "game/config/EpisodeConfig.h"
#include "game/data/PlayerProgression.h"
#include "game/data/ProgressionRecord.h"

namespace LnF::ReplayActions {

// One story step (UpdatePlayerProgression): checks the step, spends its
// energy, moves the progression to the next key command and records the
// forks it crossed.
class UpdatePlayerProgressionHandler final {
 public:
  // Where a story enters an episode: its first command resumes the story and
  // its first key command is the current one.
  struct EpisodeStart {
    int32_t resumeCommandId = 0;
    int32_t resumeBranchIndex = 0;
    int32_t keyCommandIndex = 0;
    int32_t keyCommandId = 0;

    // Throws 0x110001 for an episode without commands or key commands.
    static EpisodeStart Of(const LnF::Game::Config::EpisodeConfig& episode);
    // Also clears the snapshot; lastChoiceId is the caller's.
    void ApplyTo(LnF::Game::Data::PlayerProgression& progression) const;
  };

  static void PreHandle(Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);

  // The next key command after commandIndex, crossing branch ends by the fork
  // at position choice. Returns commandIndex when the episode ends first. The
  // record, secret scene and leastAp are those of the last fork crossed that
  // has them (record: the last fork). Throws 0x110001 for an index outside
  // the episode, a choice that names no fork and forks that loop without a
  // key command.
  static int32_t GetNextKeyCommandIndex(const LnF::Game::Config::EpisodeConfig& episode, int32_t commandIndex,
                                        int32_t& branchIndex, int32_t choice,
                                        std::shared_ptr<LnF::Game::Data::ProgressionRecord>& record,
                                        Kestrix::BaseGame::Nullable<std::string>& secretSceneId, int32_t& leastAp);

  // The command that follows the key command at commandIndex: the start of
  // the forked branch when a branch end follows, commandIndex itself when the
  // episode end follows.
  static int32_t GetNextCommandIndex(const LnF::Game::Config::EpisodeConfig& episode, int32_t commandIndex,
                                     int32_t& branchIndex, int32_t choice);
};

}  // namespace LnF::ReplayActions
