#pragma once
// The only place where the game asks for a change of player data. Each
// operation repeats the checks of the replay handler it is about to run
// against the local data and the server time, refuses through the error
// alert, or builds the action and hands it to the remote manager. A handler
// that refused on the client would stop all further sending, so a gate
// refuses whatever its handler would. An action the worker does not run (it
// is stopped, or the pre-handler failed) is refused as well, through the
// alert with the worker's code for a dropped action: no operation answers
// as done for a change the player data did not take.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/facade/IStoryView.h"

namespace Lanternfall::Data {

class DataCenter;

class DataPlayer {
 public:
  enum Result : int32_t { SUCCESS = 0, OUT_OF_ENERGY = 1, STORY_END = 2 };

  using ResultCallback = std::function<void(Result)>;
  using BoolCallback = std::function<void(bool)>;
  using EnergyCallback = std::function<void(bool, int32_t)>;
  using ErrorCallback = std::function<void()>;
  using CardList = std::vector<Kestrix::BaseGame::Nullable<std::string>>;

  explicit DataPlayer(DataCenter& owner) : m_Owner(owner) {}
  DataPlayer(const DataPlayer&) = delete;
  DataPlayer& operator=(const DataPlayer&) = delete;

  // The progression check of a read line (choice 0) or chosen option. Answers
  // at once: SUCCESS after sending the step, OUT_OF_ENERGY or STORY_END
  // without sending; a refusal goes to the error alert, whose button runs onError.
  void OnReadCheck(const IStoryView* story, const IStoryCommandView& command, int32_t choice,
                   ResultCallback onSuccess, ErrorCallback onError);
  void OnClaimDailyEnergy();
  void OnClaimShareEnergy(BoolCallback onCallBack);
  // The timestamp is not used: every check reads the server time.
  void OnClaimAdEnergy(int64_t timestamp, BoolCallback onSuccess);
  void ClaimOneTimeFreeEnergy(BoolCallback onCallBack);
  // Answers (true, energy gained) or, after an alert, (false, -1).
  void OnClaimMiniGameBounsEnergy(const CardList& cards, bool isAd, EnergyCallback onCallBack);
  void OnSwitchEpisode(int32_t episodeNumber, BoolCallback onCallBack);
  void OnClaimCollectionItem(const IStoryView& story, const IStoryCommandView& command, BoolCallback onSuccess,
                             ErrorCallback onError);
  void OnEnterPlayerName(const std::string& name, BoolCallback onCallBack);
  void OnEnterPetName(const std::string& name, BoolCallback onCallBack);
  void OnUnlockSecretScene();

  // The key command that follows, crossing branch ends by the fork at
  // position choice as the progression handler does; the given id when the
  // episode ends first or the command is unknown.
  int32_t GetNextKeyCommandId(int32_t season, int32_t episode, int32_t currentCommandId, int32_t choice) const;
  // -1 when the episode is missing or has no key command.
  int32_t GetFirstKeyCommandId(int32_t season, int32_t episode) const;
  int32_t GetAffinityPoint(int32_t season, int32_t episode, int32_t commandId, int32_t choice) const;
  // The stage as the stage and audio views report it; the story is not read.
  std::shared_ptr<LnF::Game::Data::ProgressionSnapshot> SnapShot(const IStoryView* story,
                                                                 const IStoryCommandView& command,
                                                                 int32_t lastChoice) const;
  void EpisodeAchieved(int32_t season, int32_t episode);
  void TutorialAchieved(int32_t season, int32_t episode);

 private:
  DataCenter& m_Owner;
};

}  // namespace Lanternfall::Data
