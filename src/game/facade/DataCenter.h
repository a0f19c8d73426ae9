#pragma once
// Answers every question about the logged-in player and the configuration,
// and caches the detail records (texts and stage parameters) of one episode
// at a time after reading them from the server.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/GameConfigCollection.h"
#include "foundation/world/PlayerData.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/singletons/PatternSingleton.h"
#include "foundation/util/routines/WaitForTaskFinish.h"
#include "game/config/AlbumConfig.h"
#include "game/config/BonusConfig.h"
#include "game/config/DetailStoryConfig.h"
#include "game/config/EarlybirdConfig.h"
#include "game/config/EpisodeConfig.h"
#include "game/config/ItemConfig.h"
#include "game/config/MiniGameCard.h"
#include "game/config/MiniGameConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/config/SecretScene.h"
#include "game/config/SensitiveWordConfig.h"
#include "game/config/StoryConfig.h"
#include "game/config/StoryLocsConfig.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/exceptions/CEC_Network.h"
#include "game/data/PlayerItemProxy.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/facade/DataPlayer.h"
#include "game/facade/RemoteResponseData.h"
#include "game/serializabledata/DetailCommandConfig.h"

namespace Lanternfall::Data {

class DataCenter : public Lanternfall::Pattern::Singleton<DataCenter> {
 public:
  using DetailCommandConfig = LnF::Game::SerializableData::DetailCommandConfig;
  using DetailCommandTask = Framework::Utils::WaitForTaskFinish<std::shared_ptr<DetailCommandConfig>>;
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  static constexpr const char* IsNeedRatingKey = "IsNeedRating";
  static constexpr const char* IsNeedDailyRewardClaimedShowKey = "IsNeedDailyRewardClaimedShow";
  static constexpr const char* DetailCommandMissingMessage = "DetialCommand not get, it maybe connect error!";
  // Reported when a read of line texts ends without the text (CEC_Network Default).
  static constexpr int32_t DetailCommandMissingCode = static_cast<int32_t>(LnF::Game::Exceptions::CEC_Network::Default);

  // Drops the facade with its cache (the player shell does it at the return
  // to the title); the next use makes a fresh one.
  static void DeleteInstance();

  DataPlayer& GetDataPlayer() { return m_DataPlayer; }

  // The proxies and configurations of the remote service's data context;
  // null without a logged-in player, when absent or of another class.
  std::shared_ptr<Kestrix::BaseGame::PlayerData> CurrentPlayerData() const;
  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> ConfigCollection() const;
  std::shared_ptr<LnF::Game::Data::PlayerSaveProxy> PlayerSave() const;
  std::shared_ptr<LnF::Game::Data::PlayerProgressionProxy> PlayerProgression() const;
  std::shared_ptr<LnF::Game::Data::PlayerAlbumProxy> PlayerAlbum() const;
  std::shared_ptr<LnF::Game::Data::PlayerItemProxy> PlayerItem() const;

  std::shared_ptr<LnF::Game::Config::PlayerConfig> NewPlayerConfig() const;
  std::shared_ptr<LnF::Game::Config::MiniGameConfig> MiniGameConfig() const;
  std::shared_ptr<LnF::Game::Config::AlbumConfig> AlbumConfig() const;
  std::shared_ptr<LnF::Game::Config::EarlybirdConfig> EarlybirdConfig() const;
  std::shared_ptr<LnF::Game::Config::StoryConfig> StoryConfig() const;
  std::shared_ptr<LnF::Game::Config::DetailStoryConfig> DetailStoryConfig() const;
  std::shared_ptr<LnF::Game::Config::StoryLocsConfig> StoryLocsConfig() const;
  std::shared_ptr<LnF::Game::Config::SensitiveWordConfig> SensitiveWordConfig() const;
  std::shared_ptr<LnF::Game::Config::ItemConfig> ItemConfig() const;
  std::shared_ptr<LnF::Game::Config::BonusConfig> BonusConfig() const;

  // The remote service's server clock in Unix seconds; 0 without a service.
  int64_t ServerTime() const;
  Nullable<std::string> PlayerName() const;

  bool IsFirstActionDone() const { return m_IsFirstActionDone; }
  void SetIsFirstActionDone(bool done) { m_IsFirstActionDone = done; }
  // Publishes the first-action event once per loaded player.
  void DoFirstAction();

  // Preference flags, stored at once.
  bool IsNeedRating() const;
  void SetIsNeedRating(bool value);
  void OpenRating();
  bool IsNeedDailyRewardClaimedShow() const;
  void SetIsNeedDailyRewardClaimedShow(bool value);

  // True with the cards once the mini game's timer has been reached.
  bool TryGetMiniGameCards(Nullable<std::vector<std::shared_ptr<LnF::Game::Config::MiniGameCard>>>& cards) const;
  std::shared_ptr<LnF::Game::Config::EpisodeConfig> GetCurEpisode() const;
  // None when the current season is missing.
  Nullable<std::vector<int32_t>> GetEpisodeNumberList() const;
  Nullable<std::vector<int32_t>> GetUnlockEpisodeNumberList() const;
  Nullable<std::vector<std::shared_ptr<LnF::Game::Config::SecretScene>>> GetAlbumSecretScenes() const;
  LnF::Game::Data::PlayerAlbumProxy::SceneList GetUnlockedSecretScenes() const;
  bool CanUnlockedSecretScene() const;
  // Marks the album invited in memory; the next save writes it.
  void OnInputReferralCodeCallBack();

  // The cached (online) or configured (offline) detail record; null when there is none.
  std::shared_ptr<DetailCommandConfig> GetDetailCommand(int32_t season, int32_t episode, int32_t commandId);
  std::shared_ptr<DetailCommandConfig> GetDetailCommand(int32_t season, int32_t episode, int32_t commandId,
                                                        const std::string& language);
  // Finishes with the record, asking the server when it is not cached; with
  // null for another episode than the player's, and when the read fails.
  std::shared_ptr<DetailCommandTask> ReadDetailCommand(int32_t season, int32_t episode, int32_t commandId);
  std::shared_ptr<DetailCommandTask> ReadDetailCommand(int32_t season, int32_t episode, int32_t commandId,
                                                       const std::string& language);
  // Reads ahead the starts of the branches the command's branch leads to.
  void PreReadDetailCommand(int32_t season, int32_t episode, int32_t commandId);
  // Reads ahead behind the branch that fork position fork leads to.
  void PreReadDetailCommand(int32_t season, int32_t episode, int32_t commandId, int32_t fork);

  // The language the texts are read in: the localization's, English without one.
  static std::string CurrentLanguage();

  int32_t cachedSeason = 0;
  int32_t cachedEpisode = 0;
  std::map<int32_t, std::shared_ptr<DetailCommandConfig>> cachedCommands;

 private:
  friend class Lanternfall::Pattern::Singleton<DataCenter>;
  DataCenter();

  template <class T>
  std::shared_ptr<T> Proxy(const char* key) const;
  template <class T>
  std::shared_ptr<T> Config(const char* key) const;
  std::shared_ptr<DetailCommandConfig> GetOfflineDetailCommand(int32_t season, int32_t episode, int32_t commandId,
                                                               const std::string& language) const;
  void OnCommandListRead(int32_t season, int32_t episode, int32_t commandId, const std::string& language,
                         const std::shared_ptr<DetailCommandTask>& task, const Lanternfall::RemoteResponseData& answer);

  static inline DataCenter* s_Current = nullptr;

  DataPlayer m_DataPlayer;
  bool m_IsFirstActionDone = false;
  bool m_Dropped = false;
};

}  // namespace Lanternfall::Data
