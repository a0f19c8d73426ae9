/*
 * Advances a player's reading of the story by one key command. PreHandle compares the action with
 * the stored position, has GetNextKeyCommandIndex look ahead, and takes one of three ways: into
 * the following episode through EpisodeStart, across a fork with its record, affinity and secret
 * scene, or along the same branch. The progression holds two positions that must move together:
 * the key command the next action has to name, and the resume point from which reading goes on.
 * The StoryFault lookups come before energy is spent or progression fields are written.
 */
#include "game/replayactions/story/UpdatePlayerProgressionHandler.h"

#include <climits>

#include "engine/text/Format.h"
#include "foundation/replay/ActorActionHandleRegistration.h"
#include "game/config/PlayerConfig.h"
#include "game/config/StoryConfig.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/energy/EnergySpending.h"
#include "game/replayactions/HandlerSupport.h"
#include "game/replayactions/story/KeyCommandWalk.h"
#include "game/replayactions/story/StoryFault.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"

namespace LnF::ReplayActions {

using engine::text::Format;
using Kestrix::BaseGame::Nullable;
using LnF::Game::Config::CommandType;
using LnF::Game::Config::EpisodeConfig;
using LnF::Game::Data::PlayerAlbumProxy;
using LnF::Game::Data::PlayerProgression;
using LnF::Game::Data::PlayerProgressionProxy;
using LnF::Game::Data::PlayerSaveProxy;
using LnF::Game::Data::ProgressionRecord;
using namespace LnF::Game::Exceptions;

namespace {

// Carried by the StoryFault exceptions raised here, as distinct from the GameError refusals, which
// name their own codes.
constexpr int32_t kFault = static_cast<int32_t>(CEC_Progression::Default);
// Secret-scene keys of id 1 open the scenes of the story's forks.
constexpr int32_t kSecretSceneKeyId = 1;

bool HasText(const Nullable<std::string>& text) { return text && !text->empty(); }

}  // namespace

// If the first key command is at index 4, reading resumes at index 0 while the next action must
// carry index 4. SwitchEpisodeHandle uses the same start, so a change here affects both moving on
// and going back.
UpdatePlayerProgressionHandler::EpisodeStart UpdatePlayerProgressionHandler::EpisodeStart::Of(
    const EpisodeConfig& episode) {
  EpisodeStart start;
  start.resumeCommandId = StoryFault::CommandAt(kFault, episode, 0).commandId;
  start.resumeBranchIndex = episode.FindBranchIndexFromBranchStartCommandId(start.resumeCommandId);
  start.keyCommandIndex = episode.GetFirstKeyCommandIndex();
  if (start.keyCommandIndex < 0)
    throw StoryFault::Make(kFault, "Episode " + StoryFault::EpisodeName(episode) + " has no key command");
  start.keyCommandId = StoryFault::CommandAt(kFault, episode, start.keyCommandIndex).commandId;
  return start;
}

// The start branch is written to both branch fields, so the first key command is taken to lie in
// the branch that command 0 starts.
void UpdatePlayerProgressionHandler::EpisodeStart::ApplyTo(PlayerProgression& p) const {
  p.resumeCommandId = resumeCommandId;
  p.resume_runtime_command_idx = 0;
  p.resume_runtime_branch_idx = resumeBranchIndex;
  p.currentCommandId = keyCommandId;
  p.runtime_command_idx = keyCommandIndex;
  p.runtime_branch_idx = resumeBranchIndex;
  p.snapshot = nullptr;
}

int32_t UpdatePlayerProgressionHandler::GetNextKeyCommandIndex(const EpisodeConfig& episode, int32_t commandIndex,
                                                               int32_t& branchIndex, int32_t choice,
                                                               std::shared_ptr<ProgressionRecord>& record,
                                                               Nullable<std::string>& secretSceneId,
                                                               int32_t& leastAp) {
  // Reset first, so that a walk without forks leaves the record null; PreHandle relies on that to
  // tell a plain line from a crossed fork.
  record = nullptr;
  secretSceneId = std::nullopt;
  leastAp = INT32_MAX;
  return KeyCommandWalk::Next(kFault, episode, commandIndex, branchIndex, choice,
                              [&](const LnF::Game::Config::BranchFork& fork) {
                                record = std::make_shared<ProgressionRecord>();
                                record->episode = episode.episode;
                                record->branch = fork.nextBranchIndex;
                                record->affinityPoint = fork.gainAP;
                                // The scene and its threshold are taken together, so leastAp
                                // belongs to the scene reported with it.
                                if (HasText(fork.secretSceneId)) {
                                  secretSceneId = fork.secretSceneId;
                                  leastAp = fork.leastAp;
                                }
                              });
}

// Unlike GetNextKeyCommandIndex, this moves a single command, key or not. From index 6 it returns
// 7 if that is an ordinary command. If 7 is a branch fork and the chosen fork leads to a branch
// starting at 12, it returns 12 and updates branchIndex. If 7 ends the episode or lies past the
// list, it returns 6.
int32_t UpdatePlayerProgressionHandler::GetNextCommandIndex(const EpisodeConfig& episode, int32_t commandIndex,
                                                            int32_t& branchIndex, int32_t choice) {
  const int32_t next = commandIndex + 1;
  if (episode.IsBranchFork(next)) {
    const auto& fork = StoryFault::ForkAt(kFault, episode, branchIndex, choice);
    branchIndex = fork.nextBranchIndex;
    return episode.GetBranchByIndex(branchIndex)->startCommandIndex;
  }
  if (episode.IsEpisodeEnd(next) || next >= episode.CommandCount()) return commandIndex;
  return next;
}

void UpdatePlayerProgressionHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                               Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  auto& action = HandlerSupport::Action<UpdatePlayerProgression>(baseAction);
  auto& saveProxy = HandlerSupport::Proxy<PlayerSaveProxy>(context);
  auto& progressionProxy = HandlerSupport::Proxy<PlayerProgressionProxy>(context);
  auto& albumProxy = HandlerSupport::Proxy<PlayerAlbumProxy>(context);
  auto story = HandlerSupport::RequireConfig<LnF::Game::Config::StoryConfig>(context, "Story");
  auto playerConfig = HandlerSupport::RequireConfig<LnF::Game::Config::PlayerConfig>(context, "Player");
  auto& save = *saveProxy.Writer();
  PlayerProgression& p = *progressionProxy.Writer();

  // Every check and every computation that can fail comes first; the player
  // data is changed only once nothing can refuse any more.
  if (action.SeasonNumber != p.currentSeason || action.EpisodeNumber != p.currentEpisode)
    throw GameError(CEC_Progression::WrongCurrentEpisode);
  auto episode = story->GetEpisode(p.currentSeason, p.currentEpisode);
  if (!episode)
    throw StoryFault::Make(kFault, Format("Episode S{0:00}E{1:00} is not in the story configuration",
                                          p.currentSeason, p.currentEpisode));
  const EpisodeConfig& e = *episode;

  // Tutorial episodes are free, so the affordability check and the later spending both work with
  // 0.
  const int64_t cost = e.tutorial ? 0 : playerConfig->dialogueCost;
  if (!EnergySpending::CanAfford(save, cost)) throw GameError(CEC_Player::LackEnergy);

  // The step has to name the stored key command exactly. Once the position has moved from 4 to 9,
  // a second action for 4 is refused, and so is one that jumps ahead.
  if (p.runtime_command_idx != action.commandIndex) throw GameError(CEC_Progression::WrongCommandIndex);

  const CommandType kind = StoryFault::CommandAt(kFault, e, action.commandIndex).commandType;
  // Kept for the tutorial event, because currentCommandId is overwritten before that event is
  // built.
  const int32_t oldCommandId = p.currentCommandId;
  // A copy, since the walk changes it on crossing a fork; the progression receives the result only
  // in the fork case.
  int32_t branch = p.runtime_branch_idx;
  std::shared_ptr<ProgressionRecord> record;
  Nullable<std::string> secretSceneId;
  int32_t leastAp = INT32_MAX;
  const int32_t next =
      GetNextKeyCommandIndex(e, action.commandIndex, branch, action.lastChoice, record, secretSceneId, leastAp);

  if (next == action.commandIndex) {
    std::shared_ptr<EpisodeConfig> following;
    // Only the same season is searched for a successor. Without one, the early return also skips
    // the spending and the events at the end.
    if (!story->TryGetEpisode(p.currentSeason, p.currentEpisode + 1, following)) {
      // The story's last line: only the episode is marked finished.
      saveProxy.RecordEpisodeStatus(p.currentSeason, p.currentEpisode);
      HandlerSupport::Save(context);
      return;
    }
    // Computed ahead of the spending, because an unusable following episode throws here.
    const auto start = EpisodeStart::Of(*following);
    EnergySpending::Spend(save, cost);
    // Has to come before the increment, or the following episode would be the one recorded.
    saveProxy.RecordEpisodeStatus(p.currentSeason, p.currentEpisode);
    p.currentEpisode += 1;
    start.ApplyTo(p);
  } else if (record) {
    const bool hasScene = HasText(secretSceneId);
    bool paid = false;
    // The affinity is compared before this fork's gain is added. With 10 points, a threshold of 12
    // and a gain of 3, a key is still needed although the total becomes 13; with 12 points none is
    // used.
    if (hasScene && p.currentAffinityPoint < leastAp) {
      if (saveProxy.GetSecretSceneKeyCount(kSecretSceneKeyId) < 1)
        throw GameError(CEC_Player::InsufficientAPAndLackKey);
      paid = true;
    }
    // Separate from branch because the two walks can end in different places: this one stops at
    // the very next command, so that reading resumes with the lines before the next key command,
    // while the other goes on to that key command.
    int32_t resumeBranch = p.runtime_branch_idx;
    const int32_t resumeIndex = GetNextCommandIndex(e, p.runtime_command_idx, resumeBranch, action.lastChoice);
    // Both ids are looked up now because CommandAt can throw, and no key or energy may be gone by
    // then.
    const int32_t resumeCommandId = StoryFault::CommandAt(kFault, e, resumeIndex).commandId;
    const int32_t nextCommandId = StoryFault::CommandAt(kFault, e, next).commandId;

    if (paid) saveProxy.CosumeSecretSceneKey(kSecretSceneKeyId, 1);
    EnergySpending::Spend(save, cost);
    // Must run before the season's progression is dereferenced on the next line. Its record list
    // can still be none, hence the separate test.
    progressionProxy.EnsureCurrentSeasonProgression();
    auto& records = progressionProxy.CurrentSeasonProgressions()->records;
    if (!records) records.emplace();
    records->push_back(record);
    p.currentAffinityPoint += record->affinityPoint;
    p.resume_runtime_command_idx = resumeIndex;
    p.resume_runtime_branch_idx = resumeBranch;
    p.resumeCommandId = resumeCommandId;
    p.runtime_command_idx = next;
    p.runtime_branch_idx = branch;
    p.currentCommandId = nextCommandId;
    p.lastChoiceId = action.lastChoice;
    p.snapshot = action.snapshot;

    // From here on the affinity includes the gain of this fork, so the events report the new
    // total.
    if (hasScene) {
      HandlerSupport::SigmaWave(context)
          .AddName("secret_scene_unlock")
          .AddString("unlock_type", paid ? "pay" : "favorability")
          .AddString("scene_key", *secretSceneId)
          .AddNumber("favorability_current", p.currentAffinityPoint)
          .Build();
      auto& unlocked = albumProxy.Writer()->unlockedSecretScene;
      if (!unlocked) unlocked.emplace();
      // The scene may already be in the album, for instance when an episode is replayed:
      // SwitchEpisode drops fork records but leaves the album alone.
      bool known = false;
      for (const auto& id : *unlocked) known = known || id == secretSceneId;
      if (!known) unlocked->push_back(secretSceneId);
    }
    // A fork can also follow a plain key line, and then no choice is reported; kind is that of the
    // command just read, not of the next one.
    if (LnF::Game::Config::IsChoiceCommandType(kind)) {
      HandlerSupport::SigmaWave(context)
          .AddName("make_choices")
          .AddNumber("chapter", e.episode)
          .AddNumber("choice_id", record->branch)
          .AddNumber("choice", action.lastChoice)
          .AddNumber("favorability", record->affinityPoint)
          .AddNumber("favorability_current", p.currentAffinityPoint)
          .Build();
    }
  } else {
    // No fork was crossed, so the branch fields stay as they are. Going from key command 4 to 9
    // sets the resume point to 5 and the current position to 9.
    const int32_t resumeIndex = p.runtime_command_idx + 1;
    const int32_t resumeCommandId = StoryFault::CommandAt(kFault, e, resumeIndex).commandId;
    const int32_t nextCommandId = StoryFault::CommandAt(kFault, e, next).commandId;
    EnergySpending::Spend(save, cost);
    p.resume_runtime_command_idx = resumeIndex;
    p.resumeCommandId = resumeCommandId;
    p.runtime_command_idx = next;
    p.currentCommandId = nextCommandId;
    p.snapshot = action.snapshot;
  }

  HandlerSupport::Save(context);
  // Still refers to the episode the step began in, even if the progression has moved to the
  // following one, and reports the command just read.
  if (e.tutorial) HandlerSupport::SigmaWave(context).AddName("tutorial_step").AddNumber("step", oldCommandId).Build();
  // Reports the position after the step: when an episode was finished, this is the new episode and
  // its first key command.
  HandlerSupport::SigmaWave(context)
      .AddName("read_story")
      .AddNumber("chapter", p.currentEpisode)
      .AddNumber("scene", 1)
      .AddNumber("phrase", p.currentCommandId)
      .AddNumber("energy_basic", save.currentEnergy)
      .AddNumber("energy_bonus", save.currentBonusEnergy)
      .Build();
}

}  // namespace LnF::ReplayActions

// The type named here has to be the one PreHandle requests through HandlerSupport::Action.
KX_ACTION_HANDLER(LnF::ReplayActions::UpdatePlayerProgressionHandler) {
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::UpdatePlayerProgression)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}
