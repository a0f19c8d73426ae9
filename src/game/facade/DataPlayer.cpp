/*
 * Turns game requests such as reading a line, claiming energy or switching the episode into replay
 * actions. A change operation usually fetches the proxies and configurations afresh from the
 * owning DataCenter, tests them against the handler's conditions, and then passes its action to
 * Run, which reports whether the local data took the step. Refusals with a code go through Alert,
 * and the caller's callback runs from there; some ordinary negative answers go straight to the
 * callback. The lookups towards the end walk the same episode configuration without running an
 * action. The two achievement reports start from the server's answer to a reading step.
 */
#include "game/facade/DataPlayer.h"

#include <stdexcept>

#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/login/ChangeProfileName.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "game/exceptions/CEC_IAP.h"
#include "game/exceptions/CEC_Item.h"
#include "game/exceptions/CEC_Player.h"
#include "game/exceptions/CEC_Progression.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "game/facade/RemoteManager.h"
#include "game/replayactions/energy/ClaimAdEnergy.h"
#include "game/replayactions/energy/ClaimMinigameEnergy.h"
#include "game/replayactions/energy/ClaimOneTimeFreeEnergy.h"
#include "game/replayactions/energy/ClaimShareEnergy.h"
#include "game/replayactions/energy/EnergySpending.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/replayactions/story/SetPetName.h"
#include "game/replayactions/story/SetPetNameHandle.h"
#include "game/replayactions/story/SwitchEpisode.h"
#include "game/replayactions/story/UnlockedInvitedSecretScene.h"
#include "game/replayactions/items/UpdateCollection.h"
#include "game/replayactions/items/UpdateCollectionHandler.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"
#include "game/replayactions/story/UpdatePlayerProgressionHandler.h"

namespace Lanternfall::Data {

using engine::text::Format;
using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::Nullable;
using LnF::Game::Config::EpisodeConfig;
using LnF::ReplayActions::UpdatePlayerProgressionHandler;
using namespace LnF::Game::Exceptions;

namespace {

// The key id whose count OnReadCheck asks for when the affinity points do not reach a secret
// scene's threshold.
constexpr int32_t kSecretSceneKeyId = 1;

// Gives the plain number that Alert takes from an enumerator of the separate exception enums. It
// is constexpr so that the constants below can be built from it.
template <class E>
constexpr int32_t Code(E code) {
  return static_cast<int32_t>(code);
}

// What a handler raises when a configuration or proxy it needs is missing.
constexpr int32_t kMissingConfig = Code(Kestrix::BaseGame::GameActionExceptionCode::GameConfigMismatched);
constexpr int32_t kMissingProxy = Code(Kestrix::BaseGame::GameActionExceptionCode::ActionPreHandleError);

// Shows the error alert; its button runs action. Without an alert the action runs at once.
void Alert(int32_t code, std::function<void()> action) {
  auto& alert = FacadeServices::Current().errorAlert;
  if (alert) {
    alert->ErrorHandle(code, std::move(action));
    return;
  }
  // The refusal must still reach the caller here: with a log entry alone, an operation waiting for
  // its callback would never get an answer.
  engine::Log::Error(Format("Error alert {0} has no view to show it", code));
  // Some callers pass nullptr because they have nobody to answer, and calling an empty
  // std::function throws.
  if (action) action();
}

// Lets the operations accept an empty callback: it is skipped, where a direct call would throw
// std::bad_function_call.
template <class F, class... Args>
void Call(const F& callback, Args... args) {
  if (callback) callback(args...);
}

// What a refusal reports when the worker did not run the action: the
// worker's own code for an action it dropped.
constexpr int32_t kNotRun = Kestrix::ClientSDK::RemoteServiceActionWorker::DroppedActionErrorCode;

// Runs the action; false when the worker refused it or its pre-handler
// failed. The local data did not take the step then, so the caller answers
// as refused and never as done.
bool Run(std::shared_ptr<Kestrix::BaseGame::BaseAction> action,
         std::shared_ptr<RemoteManager::RemoteResponseTask>* answer = nullptr) {
  // Starts as false, so an action counts as refused unless the remote manager says otherwise. The
  // flag tells about the local run only; whether the server accepted the step is known later,
  // through the task handed out in answer.
  bool taken = false;
  auto task = RemoteManager::Instance()->RunReplayAction(std::move(action), true, taken);
  if (answer) *answer = std::move(task);
  return taken;
}

// An absent id and an empty one both mean that no secret scene lies on the way.
bool HasText(const Nullable<std::string>& text) { return text && !text->empty(); }

}  // namespace

// The order of the checks decides the answer: missing data first, then the position, the walk to
// the next key command, the energy, and last the affinity points. The action is built only when
// all of them have passed, so an early return leaves the player data as it was.
void DataPlayer::OnReadCheck(const IStoryView* story, const IStoryCommandView& command, int32_t choice,
                             ResultCallback onSuccess, ErrorCallback onError) {
  auto progressionProxy = m_Owner.PlayerProgression();
  auto saveProxy = m_Owner.PlayerSave();
  auto storyConfig = m_Owner.StoryConfig();
  auto playerConfig = m_Owner.NewPlayerConfig();
  // Runs only within this call, so it may capture by reference. Alert gets its own copy of
  // onError, which can be kept until the button is pressed.
  auto fail = [&](int32_t code) { Alert(code, onError); };
  if (!progressionProxy || !progressionProxy->Writer() || !saveProxy || !saveProxy->Writer())
    return fail(kMissingProxy);
  if (!storyConfig || !playerConfig) return fail(kMissingConfig);

  const auto& p = *progressionProxy->Writer();
  auto episode = storyConfig->GetEpisode(p.currentSeason, p.currentEpisode);
  if (!episode) return fail(Code(CEC_Progression::Default));
  const int32_t index = episode->FindCommandIndexFromCommandId(command.itemId());
  // The handler compares the position, the line its id: both must agree.
  if (command.itemId() != p.currentCommandId || index != p.runtime_command_idx)
    return fail(Code(CEC_Progression::WrongCommandIndex));

  // The handler's own walk, so that the gate sees the forks the handler will cross.
  int32_t branch = p.runtime_branch_idx;
  // The walk below fills these. The record also serves as a flag: the second walk and the secret
  // scene check apply only when it is set.
  std::shared_ptr<LnF::Game::Data::ProgressionRecord> record;
  Nullable<std::string> secretSceneId;
  // The affinity points the secret scene asks for. With a threshold of 30, a player with 30 points
  // passes, and one with 29 needs at least one key.
  int32_t leastAp = 0;
  int32_t next = index;
  std::shared_ptr<EpisodeConfig> following;
  try {
    next = UpdatePlayerProgressionHandler::GetNextKeyCommandIndex(*episode, index, branch, choice, record,
                                                                  secretSceneId, leastAp);
    // An unchanged index means that no key command is left in this episode, so the step would lead
    // into the next one. In episode 3 the lookup asks for episode 4; when there is none, the story
    // is over and nothing is sent.
    if (next == index) {
      if (!storyConfig->TryGetEpisode(p.currentSeason, p.currentEpisode + 1, following)) {
        Call(onSuccess, STORY_END);
        return;
      }
      // The result is not used. The call is made for the exception it can raise when the following
      // episode cannot be started, which the catch below turns into a refusal before anything is
      // sent.
      UpdatePlayerProgressionHandler::EpisodeStart::Of(*following);
    } else if (record) {
      // Starts again from the stored branch, because the first walk was given branch and may have
      // moved it. Result and copy are both dropped; what counts is that an exception from this
      // walk refuses the step here.
      int32_t resumeBranch = p.runtime_branch_idx;
      UpdatePlayerProgressionHandler::GetNextCommandIndex(*episode, index, resumeBranch, choice);
    }
  } catch (const BaseActionException& e) {
    return fail(e.Code());
  }

  // Reading in a tutorial episode costs nothing; in others a step costs dialogueCost.
  const int64_t cost = episode->tutorial ? 0 : playerConfig->dialogueCost;
  // Lack of energy is an ordinary answer, so it goes to onSuccess without an alert. As the test
  // follows the story end, a player without energy on the very last line still gets STORY_END.
  if (!LnF::ReplayActions::EnergySpending::CanAfford(*saveProxy->Writer(), cost)) {
    Call(onSuccess, OUT_OF_ENERGY);
    return;
  }
  // A secret scene on the way needs the affinity points or a key.
  if (next != index && record && HasText(secretSceneId) && p.currentAffinityPoint < leastAp &&
      saveProxy->GetSecretSceneKeyCount(kSecretSceneKeyId) < 1)
    return fail(Code(CEC_Player::InsufficientAPAndLackKey));

  // Copied before the run because p refers to the progression record itself, which the action may
  // change. The status check and the reports below need the episode that was just read.
  const int32_t s = p.currentSeason;
  const int32_t e = p.currentEpisode;
  // Kept for comparison after the run: only a change from unfinished to finished leads to a
  // report, so rereading a finished episode reports nothing.
  const bool finishedBefore = saveProxy->GetEpisodeStatus(s, e);
  const bool tutorial = episode->tutorial;
  auto action = std::make_shared<LnF::ReplayActions::UpdatePlayerProgression>();
  action->SeasonNumber = s;
  action->EpisodeNumber = e;
  action->commandIndex = index;
  action->lastChoice = choice;
  action->snapshot = SnapShot(story, command, choice);
  std::shared_ptr<RemoteManager::RemoteResponseTask> answer;
  if (!Run(std::move(action), &answer)) return fail(kNotRun);
  // The pre-handler has run: only the step that finished the episode reports
  // it, not every step of its batch whose answer comes after.
  if (!finishedBefore && saveProxy->GetEpisodeStatus(s, e)) {
    DataPlayer* self = this;
    // The reports wait for the server's answer, and an answer with an error drops them. The
    // tutorial report follows the episode report and does not replace it.
    answer->OnFinish([self, s, e, tutorial](RemoteManager::RemoteResponseTask& finished) {
      if (finished.Value().HasError()) return;
      self->EpisodeAchieved(s, e);
      if (tutorial) self->TutorialAchieved(s, e);
    });
  }
  // SUCCESS means that the local data took the step; the server's answer may still be on its way.
  Call(onSuccess, SUCCESS);
}

// There is no callback, so a claim that is too early or lacks its data ends silently, and only a
// refused run shows an alert. The claim is due from the very second of nextUpdateDailyEnergy on.
void DataPlayer::OnClaimDailyEnergy() {
  auto save = m_Owner.PlayerSave();
  if (!save || !m_Owner.NewPlayerConfig()) return;
  if (m_Owner.ServerTime() < save->nextUpdateDailyEnergy()) return;
  if (!Run(std::make_shared<LnF::ReplayActions::RefillDailyEnergy>())) return Alert(kNotRun, nullptr);
  // Must stay after the run: the flag is stored at once, and a refused claim would otherwise be
  // shown as a reward.
  m_Owner.SetIsNeedDailyRewardClaimedShow(true);
}

// Missing data and a timer not yet reached both make due false and are answered with false,
// without an alert. A due claim that is not run answers false too, but only through the alert.
void DataPlayer::OnClaimShareEnergy(BoolCallback onCallBack) {
  auto save = m_Owner.PlayerSave();
  const bool due = save && m_Owner.NewPlayerConfig() && m_Owner.ServerTime() >= save->nextUpdateShareEnergy();
  if (due && !Run(std::make_shared<LnF::ReplayActions::ClaimShareEnergy>()))
    return Alert(kNotRun, [onCallBack] { Call(onCallBack, false); });
  Call(onCallBack, due);
}

void DataPlayer::OnClaimAdEnergy(int64_t /*timestamp*/, BoolCallback onSuccess) {
  auto save = m_Owner.PlayerSave();
  // The order matters: save is tested before its timer is read. Without a remote service the
  // server time is 0, so a timer set to a later time keeps the claim from being due.
  const bool due = save && m_Owner.NewPlayerConfig() && m_Owner.ServerTime() >= save->nextUpdateAdEnergy();
  if (due && !Run(std::make_shared<LnF::ReplayActions::ClaimAdEnergy>()))
    return Alert(kNotRun, [onSuccess] { Call(onSuccess, false); });
  Call(onSuccess, due);
}

void DataPlayer::ClaimOneTimeFreeEnergy(BoolCallback onCallBack) {
  auto save = m_Owner.PlayerSave();
  // The inner lambda holds the callback by value, since the alert may run it long after this
  // operation has returned. The outer one is used only during the call and may capture by
  // reference.
  auto refuse = [&](int32_t code) { Alert(code, [onCallBack] { Call(onCallBack, false); }); };
  if (!save || !save->Writer()) return refuse(kMissingProxy);
  if (!m_Owner.NewPlayerConfig()) return refuse(kMissingConfig);
  if (save->freeEnergyBought()) return refuse(Code(CEC_IAP::Default));
  if (!Run(std::make_shared<LnF::ReplayActions::ClaimOneTimeFreeEnergy>())) return refuse(kNotRun);
  Call(onCallBack, true);
}

// The energy reported to the caller is worked out here from the configuration, not taken from the
// server's answer. The card limit is cardCount less bitchCount: with 9 and 3, six cards pass and a
// seventh is refused. Comparing as signed 64-bit numbers keeps the test right even if the
// difference is negative.
void DataPlayer::OnClaimMiniGameBounsEnergy(const CardList& cards, bool isAd, EnergyCallback onCallBack) {
  auto save = m_Owner.PlayerSave();
  auto config = m_Owner.MiniGameConfig();
  auto refuse = [&](int32_t code) { Alert(code, [onCallBack] { Call(onCallBack, false, -1); }); };
  if (!save || !save->Writer()) return refuse(kMissingProxy);
  if (!config) return refuse(kMissingConfig);
  // The card count first, before the timer, as the handler checks.
  if (static_cast<int64_t>(cards.size()) > int64_t{config->cardCount} - config->bitchCount)
    return refuse(Code(CEC_Player::WrongMiniGameCard));
  // Null ids and cards the configuration does not know add nothing, though they count towards the
  // card limit. Two cards worth 5 and 10 with an advertisement amount of 20 give 35.
  int64_t energy = 0;
  for (const auto& id : cards) {
    std::shared_ptr<LnF::Game::Config::MiniGameCard> card;
    if (id && config->TryGetMiniGameCard(*id, card)) energy += card->energy;
  }
  if (isAd) energy += config->miniGameAdsEnergyAmount;
  if (m_Owner.ServerTime() < save->nextUpdateMiniGameEnergy())
    return refuse(Code(CEC_Player::EnergyUpdateTimeNotReach));
  if (!Run(std::make_shared<LnF::ReplayActions::ClaimMinigameEnergy>(cards, isAd))) return refuse(kNotRun);
  Call(onCallBack, true, static_cast<int32_t>(energy));
}

void DataPlayer::OnSwitchEpisode(int32_t episodeNumber, BoolCallback onCallBack) {
  auto progression = m_Owner.PlayerProgression();
  auto story = m_Owner.StoryConfig();
  auto refuse = [&](int32_t code) { Alert(code, [onCallBack] { Call(onCallBack, false); }); };
  if (!progression || !progression->Writer()) return refuse(kMissingProxy);
  if (!story) return refuse(kMissingConfig);
  const int32_t season = progression->currentSeason();
  std::shared_ptr<EpisodeConfig> target;
  if (!story->TryGetEpisode(season, episodeNumber, target)) return refuse(Code(CEC_Progression::WrongCurrentEpisode));
  // Going back or restarting the current episode is allowed, skipping ahead is not: at episode 4,
  // a request for 2 or 4 goes on and 5 is answered with false, without an alert. An episode
  // missing from the season was already refused above.
  if (episodeNumber > progression->currentEpisode()) {
    Call(onCallBack, false);
    return;
  }
  try {
    // Called only for the exception it raises when the target episode has no usable start; the
    // result is not needed.
    UpdatePlayerProgressionHandler::EpisodeStart::Of(*target);
  } catch (const BaseActionException& e) {
    return refuse(e.Code());
  }
  if (!Run(std::make_shared<LnF::ReplayActions::SwitchEpisode>(season, episodeNumber))) return refuse(kNotRun);
  Call(onCallBack, true);
}

void DataPlayer::OnClaimCollectionItem(const IStoryView& story, const IStoryCommandView& command,
                                       BoolCallback onSuccess, ErrorCallback onError) {
  auto progressionProxy = m_Owner.PlayerProgression();
  auto itemProxy = m_Owner.PlayerItem();
  auto storyConfig = m_Owner.StoryConfig();
  auto fail = [&](int32_t code) { Alert(code, onError); };
  if (!progressionProxy || !progressionProxy->Writer() || !itemProxy || !itemProxy->Writer())
    return fail(kMissingProxy);
  if (!storyConfig) return fail(kMissingConfig);
  const auto& p = *progressionProxy->Writer();
  auto episode = storyConfig->GetEpisode(p.currentSeason, p.currentEpisode);
  if (story.season() != p.currentSeason || story.episode() != p.currentEpisode || !episode)
    return fail(Code(CEC_Item::WrongCurrentEpisode));

  // Filled before the remaining checks, which read its fields, so that the values checked are the
  // very ones sent.
  auto action = std::make_shared<LnF::ReplayActions::UpdateCollection>();
  action->SeasonNumber = story.season();
  action->EpisodeNumber = story.episode();
  action->commandIndex = episode->FindCommandIndexFromCommandId(command.itemId());
  action->itemCollectionId = command.itemCollectionId();
  action->itemId = command.itemIdForCollection();
  action->itemAmount = command.itemAmount();

  auto entry = episode->GetCommandByIndex(action->commandIndex);
  if (!entry || entry->commandType != LnF::Game::Config::CommandType::ITEMCOLLECTION)
    return fail(Code(CEC_Item::WrongCommandIndex));
  try {
    // The item must lie directly before the player's position. From the item's command, the walk
    // with the last choice has to end at the current key command: if it ends at index 12, the
    // claim passes while runtime_command_idx is 12 and is refused at 15.
    const int32_t branch = episode->FindBranchIndexFromCommandIndex(action->commandIndex);
    if (LnF::ReplayActions::UpdateCollectionHandler::GetNextKeyCommandIndex(*episode, action->commandIndex, branch,
                                                                            p.lastChoiceId) != p.runtime_command_idx)
      return fail(Code(CEC_Item::UnreachableCommandIndex));
  } catch (const BaseActionException& e) {
    return fail(e.Code());
  }
  int32_t collectionId = action->itemCollectionId;
  // The comparison is made only when the detail configuration is there; without it the collection
  // id given by the command is used. With it, a command without a detail entry is refused.
  if (auto details = m_Owner.DetailStoryConfig()) {
    auto detailEpisode = details->GetEpisode(action->SeasonNumber, action->EpisodeNumber);
    auto detail = detailEpisode ? detailEpisode->GetDetailCommandConfig(entry->commandId) : nullptr;
    if (!detail) return fail(Code(CEC_Item::WrongCommandId));
    // Item, amount and collection must all agree with the configuration; one difference is enough
    // to refuse the claim.
    if (detail->itemId != action->itemId || detail->itemAmount != action->itemAmount ||
        detail->itemCollectionId != action->itemCollectionId)
      return fail(Code(CEC_Item::NotCompatableConfig));
    collectionId = detail->itemCollectionId;
  }
  // Comes last of the checks, so a wrong or unreachable item is refused with its own code and not
  // as one already claimed.
  if (itemProxy->isClaimedItemCollection(collectionId)) return fail(Code(CEC_Item::NoCollectionClaimTimes));
  if (!Run(std::move(action))) return fail(kNotRun);
  Call(onSuccess, true);
}

void DataPlayer::OnEnterPlayerName(const std::string& name, BoolCallback onCallBack) {
  auto action = std::make_shared<Kestrix::BaseGame::ChangeProfileName>();
  action->newName = name;
  if (!Run(std::move(action))) return Alert(kNotRun, [onCallBack] { Call(onCallBack, false); });
  // The data context gets the name only after the action was taken, so a refused change leaves the
  // old one in place. Without a context this is skipped, and the answer is still true.
  if (auto* context = RemoteManager::Instance()->DataContext()) context->ProfileName = name;
  Call(onCallBack, true);
}

// The name check needs the sensitive word configuration, so a missing one refuses the name; the
// word check is never skipped.
void DataPlayer::OnEnterPetName(const std::string& name, BoolCallback onCallBack) {
  auto progression = m_Owner.PlayerProgression();
  auto words = m_Owner.SensitiveWordConfig();
  auto refuse = [&](int32_t code) { Alert(code, [onCallBack] { Call(onCallBack, false); }); };
  if (!progression || !progression->Writer()) return refuse(kMissingProxy);
  if (!words) return refuse(kMissingConfig);
  // The naming box checks the story tool's pattern; the handler's own is stricter on length.
  if (!LnF::ReplayActions::SetPetNameHandle::Regular(name, LnF::ReplayActions::SetPetNameHandle::Pattern(), *words))
    return refuse(Code(CEC_Player::Default));
  if (!Run(std::make_shared<LnF::ReplayActions::SetPetName>(name))) return refuse(kNotRun);
  Call(onCallBack, true);
}

// Having nothing to unlock is no error and ends silently. There is no callback either, so a
// refused run shows only the alert.
void DataPlayer::OnUnlockSecretScene() {
  if (!m_Owner.CanUnlockedSecretScene()) return;
  if (!Run(std::make_shared<LnF::ReplayActions::UnlockedInvitedSecretScene>())) Alert(kNotRun, nullptr);
}

// Makes the same walk as OnReadCheck, but for a given command and not the player's position. The
// record, scene id and threshold are filled only because the walk asks for them, and are dropped.
int32_t DataPlayer::GetNextKeyCommandId(int32_t season, int32_t episode, int32_t currentCommandId,
                                        int32_t choice) const {
  auto story = m_Owner.StoryConfig();
  auto config = story ? story->GetEpisode(season, episode) : nullptr;
  if (!config) return currentCommandId;
  int32_t branch = -1;
  // This overload also gives the branch that holds the command, which the walk needs as its
  // starting point.
  const int32_t index = config->FindCommandIndexFromCommandId(currentCommandId, branch);
  if (index < 0) return currentCommandId;
  std::shared_ptr<LnF::Game::Data::ProgressionRecord> record;
  Nullable<std::string> secretSceneId;
  int32_t leastAp = 0;
  try {
    const int32_t next =
        UpdatePlayerProgressionHandler::GetNextKeyCommandIndex(*config, index, branch, choice, record, secretSceneId,
                                                               leastAp);
    return config->GetCommandByIndex(next)->commandId;
  } catch (const BaseActionException& e) {
    // A walk that fails is logged and not shown to the player. The caller gets its own id back,
    // the same answer as at the end of the episode.
    engine::Log::Error(Format("GetNextKeyCommandId:{0} {1}", currentCommandId, e.what()));
    return currentCommandId;
  }
}

int32_t DataPlayer::GetFirstKeyCommandId(int32_t season, int32_t episode) const {
  auto story = m_Owner.StoryConfig();
  auto config = story ? story->GetEpisode(season, episode) : nullptr;
  // A missing episode and one without a key command both end up as a negative index, so the next
  // line handles them together.
  const int32_t index = config ? config->GetFirstKeyCommandIndex() : -1;
  auto command = config && index >= 0 ? config->GetCommandByIndex(index) : nullptr;
  return command ? command->commandId : -1;
}

int32_t DataPlayer::GetAffinityPoint(int32_t season, int32_t episode, int32_t commandId, int32_t choice) const {
  auto story = m_Owner.StoryConfig();
  auto config = story ? story->GetEpisode(season, episode) : nullptr;
  if (!config) return 0;
  int32_t branchIndex = -1;
  const int32_t index = config->FindCommandIndexFromCommandId(commandId, branchIndex);
  auto command = index >= 0 ? config->GetCommandByIndex(index) : nullptr;
  // Only a choice can gain affinity points; other commands and unknown ids give 0.
  if (!command || !command->IsChoice()) return 0;
  auto branch = config->GetBranchByIndex(branchIndex);
  // The choice is the position of the fork in the command's branch. With forks that gain 0 and 5
  // points, choice 1 gives 5; a position without a fork gives 0.
  auto fork = branch ? branch->GetBranchForkByIndex(choice) : nullptr;
  return fork ? fork->gainAP : 0;
}

std::shared_ptr<LnF::Game::Data::ProgressionSnapshot> DataPlayer::SnapShot(const IStoryView* /*story*/,
                                                                           const IStoryCommandView& command,
                                                                           int32_t lastChoice) const {
  auto snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
  const auto& services = FacadeServices::Current();
  // The views are optional: without a stage or audio view, the fields it would supply keep their
  // defaults.
  if (services.stage) {
    snapshot->backgroundName = services.stage->ActiveBackgroundName();
    std::vector<std::shared_ptr<LnF::Game::Data::CharacterSnapshot>> characters;
    for (const auto& view : services.stage->CharactersOnScreen()) {
      auto character = std::make_shared<LnF::Game::Data::CharacterSnapshot>();
      character->charaPosition = view.position;
      character->charaName = view.name;
      character->charaExpression = view.expression;
      character->charaAvatar = view.avatar;
      character->charaAdornments = view.adornments;
      character->charaZoom = view.zoom;
      characters.push_back(std::move(character));
    }
    // Set even when nobody is on screen, so an empty stage gives an empty list, while a missing
    // stage view leaves the field untouched.
    snapshot->characters = std::move(characters);
  }
  if (services.audio) snapshot->musicName = services.audio->PlayingBGMList();
  // For an affinity check, choice 1 stores continueMain() and choice 0 stores continueAffinity();
  // another value, such as 2, stores false. Other commands leave the field alone.
  if (command.IsAffinityCheck())
    snapshot->affinityPerform = lastChoice == 1 ? command.continueMain() : lastChoice == 0 && command.continueAffinity();
  return snapshot;
}

void DataPlayer::EpisodeAchieved(int32_t season, int32_t episode) {
  engine::Log::Info(Format("EpisodeAchieved:S{0}E{1}", season, episode));
  // The trackers are told the episode number only; the season appears just in the log. Empty
  // entries in the list are skipped.
  for (const auto& tracker : FacadeServices::Current().trackers)
    if (tracker) tracker->TrackChapterAchieved(episode);
}

// OnReadCheck calls this after EpisodeAchieved when the finished episode is a tutorial. Season and
// episode serve the log entry and are not passed to the trackers.
void DataPlayer::TutorialAchieved(int32_t season, int32_t episode) {
  engine::Log::Info(Format("TutorialAchieved:S{0}E{1}", season, episode));
  for (const auto& tracker : FacadeServices::Current().trackers)
    if (tracker) tracker->TrackTutorialCompletion();
}

}  // namespace Lanternfall::Data
