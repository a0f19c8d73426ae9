/*
 * Answers questions about the current player, the configs and the server time, and fetches the
 * texts of story commands. Proxies and configs are looked up afresh through the RemoteManager, and
 * are null when absent. ReadDetailCommand hands back a task at once; offline the record is filled
 * in from the local configs, online it comes from a cache of one episode or from a ReadCommandList
 * action, whose answer OnCommandListRead stores in that cache. A request that ends without the
 * record sends the player back to the title, unless this facade has been dropped.
 */
#include "game/facade/DataCenter.h"

#include <algorithm>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "game/facade/FacadeServices.h"
#include "game/facade/RemoteManager.h"
#include "game/replayactions/story/AlbumSecretSceneType.h"
#include "game/replayactions/story/ReadCommandList.h"
#include "game/responsedtos/StoryCommandDetailsDTO.h"
#include "foundation/util/events/EventCenter.h"
#include "game/shell/GameFirstActionEvent.h"
#include "game/shell/GameGlobalConfigManager.h"

namespace Lanternfall::Data {

using engine::text::Format;
using Kestrix::BaseGame::Nullable;
using LnF::Game::Config::StoryLocsConfig;

namespace {

// The callers here use the result without a null test, so the RemoteManager must exist before they
// run.
RemoteManager* Remote() { return RemoteManager::Instance(); }

// The text of key in language position L; the key itself when the key or its entry is missing.
std::string LocalizedText(const StoryLocsConfig& locs, const std::string& key, int32_t L) {
  // An unknown language arrives as L = -1. The range test has to come before the cast to size_t,
  // which would turn -1 into a huge index.
  if (locs.localizes) {
    if (const auto* entry = locs.localizes->Find(key); entry && *entry && (*entry)->trans && L >= 0 &&
                                                       L < static_cast<int32_t>((*entry)->trans->size())) {
      if (const auto& text = (*(*entry)->trans)[static_cast<size_t>(L)]) return *text;
    }
  }
  return key;
}

// A key stored with a null entry counts as missing.
bool HasKey(const StoryLocsConfig& locs, const std::string& key) {
  return locs.localizes && locs.localizes->Find(key) && *locs.localizes->Find(key);
}

}  // namespace

// s_Current remembers the newest facade, so that the static DeleteInstance can reach it.
DataCenter::DataCenter() : m_DataPlayer(*this) { s_Current = this; }

// Marks the facade before the singleton lets go of it, because a command read still under way
// holds a plain pointer to it and checks m_Dropped when its answer comes. A second call finds
// s_Current null and marks nothing.
void DataCenter::DeleteInstance() {
  if (s_Current) s_Current->m_Dropped = true;
  s_Current = nullptr;
  Lanternfall::Pattern::Singleton<DataCenter>::DeleteInstance();
}

// Null until there is a data context with a game world; the proxy lookups below inherit that.
std::shared_ptr<Kestrix::BaseGame::PlayerData> DataCenter::CurrentPlayerData() const {
  auto* context = Remote()->DataContext();
  return context && context->GameWorld ? context->GameWorld->Player() : nullptr;
}

std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> DataCenter::ConfigCollection() const {
  auto* context = Remote()->DataContext();
  return context && context->GameWorld ? context->GameWorld->ConfigCollection() : nullptr;
}

template <class T>
std::shared_ptr<T> DataCenter::Proxy(const char* key) const {
  auto player = CurrentPlayerData();
  if (!player) return nullptr;
  // An unknown key is reported by std::out_of_range and becomes null here, so callers have one
  // test for "no player" and "no proxy". Other exceptions pass through.
  try {
    return player->GetDataProxy<T>(key);
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

template <class T>
std::shared_ptr<T> DataCenter::Config(const char* key) const {
  auto configs = ConfigCollection();
  // The cast also gives null for a config of another class under this key.
  return configs ? std::dynamic_pointer_cast<T>(configs->TryGetConfig(key)) : nullptr;
}

// This and the accessors below keep nothing between calls, so they follow a change of player or
// world. A caller making several reads should hold the pointer in a local and test it once.
std::shared_ptr<LnF::Game::Data::PlayerSaveProxy> DataCenter::PlayerSave() const {
  return Proxy<LnF::Game::Data::PlayerSaveProxy>("PlayerSave");
}
std::shared_ptr<LnF::Game::Data::PlayerProgressionProxy> DataCenter::PlayerProgression() const {
  return Proxy<LnF::Game::Data::PlayerProgressionProxy>("PlayerProgression");
}
std::shared_ptr<LnF::Game::Data::PlayerAlbumProxy> DataCenter::PlayerAlbum() const {
  return Proxy<LnF::Game::Data::PlayerAlbumProxy>("PlayerAlbum");
}
std::shared_ptr<LnF::Game::Data::PlayerItemProxy> DataCenter::PlayerItem() const {
  return Proxy<LnF::Game::Data::PlayerItemProxy>("PlayerItem");
}

std::shared_ptr<LnF::Game::Config::PlayerConfig> DataCenter::NewPlayerConfig() const {
  return Config<LnF::Game::Config::PlayerConfig>("Player");
}
std::shared_ptr<LnF::Game::Config::MiniGameConfig> DataCenter::MiniGameConfig() const {
  return Config<LnF::Game::Config::MiniGameConfig>("MiniGame");
}
std::shared_ptr<LnF::Game::Config::AlbumConfig> DataCenter::AlbumConfig() const {
  return Config<LnF::Game::Config::AlbumConfig>("Album");
}
std::shared_ptr<LnF::Game::Config::EarlybirdConfig> DataCenter::EarlybirdConfig() const {
  return Config<LnF::Game::Config::EarlybirdConfig>("Earlybird");
}
std::shared_ptr<LnF::Game::Config::StoryConfig> DataCenter::StoryConfig() const {
  return Config<LnF::Game::Config::StoryConfig>("Story");
}
std::shared_ptr<LnF::Game::Config::DetailStoryConfig> DataCenter::DetailStoryConfig() const {
  return Config<LnF::Game::Config::DetailStoryConfig>("DetailStory");
}
std::shared_ptr<LnF::Game::Config::StoryLocsConfig> DataCenter::StoryLocsConfig() const {
  return Config<LnF::Game::Config::StoryLocsConfig>("StoryLocs");
}
std::shared_ptr<LnF::Game::Config::SensitiveWordConfig> DataCenter::SensitiveWordConfig() const {
  return Config<LnF::Game::Config::SensitiveWordConfig>("SensitiveWord");
}
std::shared_ptr<LnF::Game::Config::ItemConfig> DataCenter::ItemConfig() const {
  return Config<LnF::Game::Config::ItemConfig>("Item");
}
std::shared_ptr<LnF::Game::Config::BonusConfig> DataCenter::BonusConfig() const {
  return Config<LnF::Game::Config::BonusConfig>("Bonus");
}

// Without a clock the time is 0, so anything waiting for a later moment stays closed.
int64_t DataCenter::ServerTime() const {
  auto* time = Remote()->ActionTime();
  return time ? time->ServerTime() : 0;
}

Nullable<std::string> DataCenter::PlayerName() const {
  auto* context = Remote()->DataContext();
  return context ? context->ProfileName : std::nullopt;
}

void DataCenter::DoFirstAction() {
  if (m_IsFirstActionDone) return;
  // The flag is set after Publish returns, so an exception from it leaves the event to be sent on
  // the next call.
  Vantorel::Events::EventCenter::Instance().Publish(nullptr, Lanternfall::GameFirstActionEvent(), true);
  m_IsFirstActionDone = true;
}

// With nothing stored the answer is true: rating is wanted until SetIsNeedRating(false).
bool DataCenter::IsNeedRating() const { return engine::PlayerPrefs::GetInt(IsNeedRatingKey, 1) == 1; }

void DataCenter::SetIsNeedRating(bool value) {
  engine::PlayerPrefs::SetInt(IsNeedRatingKey, value ? 1 : 0);
  engine::PlayerPrefs::Save();
}

void DataCenter::OpenRating() {
  // Cleared before the address and platform are checked, so a call that can open nothing still
  // ends the wish for a rating.
  SetIsNeedRating(false);
  const auto& config = GameGlobalConfigManager::Instance().CurrentConfig();
  auto& platform = FacadeServices::Current().platform;
  if (!config || !config->androidConfig || !config->androidConfig->OverrideRatingURL || !platform) {
    engine::Log::Warning("OpenRating: no rating address or platform to open it");
    return;
  }
  platform->OpenURL(*config->androidConfig->OverrideRatingURL);
}

// Unlike IsNeedRating, this is false until a value is stored.
bool DataCenter::IsNeedDailyRewardClaimedShow() const {
  return engine::PlayerPrefs::GetInt(IsNeedDailyRewardClaimedShowKey, 0) == 1;
}

void DataCenter::SetIsNeedDailyRewardClaimedShow(bool value) {
  engine::PlayerPrefs::SetInt(IsNeedDailyRewardClaimedShowKey, value ? 1 : 0);
  engine::PlayerPrefs::Save();
}

bool DataCenter::TryGetMiniGameCards(
    Nullable<std::vector<std::shared_ptr<LnF::Game::Config::MiniGameCard>>>& cards) const {
  // Reset first, so that a caller never sees old cards after a false answer.
  cards = std::nullopt;
  auto save = PlayerSave();
  auto miniGame = MiniGameConfig();
  // The cards open at the very moment of the update: with a next update at 1000, time 999 is
  // refused and 1000 accepted.
  if (!save || !miniGame || ServerTime() < save->nextUpdateMiniGameEnergy()) return false;
  cards = miniGame->miniGameCards;
  return true;
}

std::shared_ptr<LnF::Game::Config::EpisodeConfig> DataCenter::GetCurEpisode() const {
  auto story = StoryConfig();
  auto progression = PlayerProgression();
  if (!story || !progression) return nullptr;
  return story->GetEpisode(progression->currentSeason(), progression->currentEpisode());
}

Nullable<std::vector<int32_t>> DataCenter::GetEpisodeNumberList() const {
  auto story = StoryConfig();
  auto progression = PlayerProgression();
  if (!story || !progression) return std::nullopt;
  auto episodes = story->GetEpisodes(progression->currentSeason());
  if (!episodes) return std::nullopt;
  // Null entries are skipped and the config's order is kept.
  std::vector<int32_t> numbers;
  for (const auto& episode : *episodes)
    if (episode) numbers.push_back(episode->episode);
  return numbers;
}

Nullable<std::vector<int32_t>> DataCenter::GetUnlockEpisodeNumberList() const {
  auto numbers = GetEpisodeNumberList();
  auto progression = PlayerProgression();
  if (!numbers || !progression) return numbers;
  // The current episode itself counts as unlocked: from 1, 2, 3, 4 with current episode 3, the
  // result is 1, 2, 3.
  std::erase_if(*numbers, [&](int32_t n) { return n > progression->currentEpisode(); });
  return numbers;
}

Nullable<std::vector<std::shared_ptr<LnF::Game::Config::SecretScene>>> DataCenter::GetAlbumSecretScenes() const {
  auto album = AlbumConfig();
  return album ? album->secretScenes : std::nullopt;
}

LnF::Game::Data::PlayerAlbumProxy::SceneList DataCenter::GetUnlockedSecretScenes() const {
  auto album = PlayerAlbum();
  return album ? album->unlockedSecretScene() : std::nullopt;
}

// True when at least one invite scene has been earned but is not yet in the player's unlocked
// list. A scene with unlockParam 3 is earned at exactly 3 invited friends. A list that is none
// counts as nothing unlocked.
bool DataCenter::CanUnlockedSecretScene() const {
  auto config = AlbumConfig();
  auto album = PlayerAlbum();
  if (!config || !album || !config->secretScenes) return false;
  const auto& unlocked = album->unlockedSecretScene();
  for (const auto& scene : *config->secretScenes) {
    if (!scene || scene->unlockType != LnF::ReplayActions::AlbumSecretSceneType::Invite) continue;
    if (scene->unlockParam > album->inviteFriendsCount()) continue;
    if (!unlocked || std::find(unlocked->begin(), unlocked->end(), scene->secretSceneId) == unlocked->end())
      return true;
  }
  return false;
}

// Marks the player as invited in the local record only; nothing is sent from here. A missing album
// or record, or a player already marked, leaves everything as it was.
void DataCenter::OnInputReferralCodeCallBack() {
  auto album = PlayerAlbum();
  if (!album || album->BeInvited() || !album->Writer()) return;
  album->Writer()->beInvited = true;
}

// Falls back to "en" while no language service is set.
std::string DataCenter::CurrentLanguage() {
  const auto& language = FacadeServices::Current().language;
  return language ? language->currentLanguage() : std::string("en");
}

std::shared_ptr<DataCenter::DetailCommandConfig> DataCenter::GetDetailCommand(int32_t season, int32_t episode,
                                                                              int32_t commandId) {
  return GetDetailCommand(season, episode, commandId, CurrentLanguage());
}

std::shared_ptr<DataCenter::DetailCommandConfig> DataCenter::GetDetailCommand(int32_t season, int32_t episode,
                                                                              int32_t commandId,
                                                                              const std::string& language) {
  // Offline, the record is looked up and its texts filled in on each call. Online, only the cache
  // is asked, so null means "not read yet" as well as "no such command", and language plays no
  // part.
  if (Remote()->OfflineMode()) return GetOfflineDetailCommand(season, episode, commandId, language);
  // The cache holds the texts in the language they were read in.
  if (season != cachedSeason || episode != cachedEpisode) return nullptr;
  auto it = cachedCommands.find(commandId);
  return it == cachedCommands.end() ? nullptr : it->second;
}

// Writes the texts into the record the config lookup returned and hands back that same pointer; no
// copy is made here.
std::shared_ptr<DataCenter::DetailCommandConfig> DataCenter::GetOfflineDetailCommand(int32_t season, int32_t episode,
                                                                                     int32_t commandId,
                                                                                     const std::string& language) const {
  auto locs = StoryLocsConfig();
  auto details = DetailStoryConfig();
  if (!locs || !details) return nullptr;
  // L is the language's position in the list, which is also the position of its text in each
  // entry. With languages "en", "fr", asking for "fr" gives 1; a language not listed leaves -1,
  // and the texts become their keys.
  int32_t L = -1;
  if (locs->languages) {
    auto found = std::find(locs->languages->begin(), locs->languages->end(), Nullable<std::string>(language));
    if (found != locs->languages->end()) L = static_cast<int32_t>(found - locs->languages->begin());
  }
  auto detailEpisode = details->GetEpisode(season, episode);
  auto record = detailEpisode ? detailEpisode->GetDetailCommandConfig(commandId) : nullptr;
  if (!record) return nullptr;
  if (record->HasStoryText()) {
    // Season 1, episode 2, command 30 gives the key "DIALOGUE.S1E2.30".
    record->storyText = LocalizedText(*locs, Format("DIALOGUE.S{0}E{1}.{2}", season, episode, commandId), L);
    const std::string nameKey = Format("OVERRIDENAME.S{0}E{1}.{2}", season, episode, commandId);
    // The name is replaced only when its key exists; otherwise LocalizedText would return the key
    // and it would show as the speaker's name.
    if (HasKey(*locs, nameKey)) record->overridingName = LocalizedText(*locs, nameKey, L);
  } else if (record->HasChoiceText()) {
    std::vector<Nullable<std::string>> texts;
    const size_t count = record->targetNodes ? record->targetNodes->size() : 0;
    // Choice keys count from 1, one for each target node: two targets give "CHOICE_1.S1E2.30" and
    // "CHOICE_2.S1E2.30". No targets give an empty list.
    for (size_t i = 1; i <= count; ++i)
      texts.emplace_back(LocalizedText(*locs, Format("CHOICE_{0}.S{1}E{2}.{3}", i, season, episode, commandId), L));
    record->texts = std::move(texts);
  }
  return record;
}

std::shared_ptr<DataCenter::DetailCommandTask> DataCenter::ReadDetailCommand(int32_t season, int32_t episode,
                                                                            int32_t commandId) {
  return ReadDetailCommand(season, episode, commandId, CurrentLanguage());
}

// The task may already be finished on return, when the record was at hand or the request was
// refused, so callers must cope with both cases.
std::shared_ptr<DataCenter::DetailCommandTask> DataCenter::ReadDetailCommand(int32_t season, int32_t episode,
                                                                            int32_t commandId,
                                                                            const std::string& language) {
  engine::Log::Info(Format("ReadDetailCommand:{0}", commandId));
  auto task = std::make_shared<DetailCommandTask>();
  auto progression = PlayerProgression();
  // Only the player's current episode can be read; any other request finishes at once with null
  // and no alert.
  if (!progression || season != progression->currentSeason() || episode != progression->currentEpisode()) {
    task->SetData(nullptr);
    return task;
  }
  // The cache belongs to one episode. Moving it on before the request goes out lets
  // OnCommandListRead recognise the coming answer as its own and ignore one for the episode left
  // behind.
  if (season != cachedSeason || episode != cachedEpisode) {
    cachedSeason = season;
    cachedEpisode = episode;
    cachedCommands.clear();
  }
  if (auto record = GetDetailCommand(season, episode, commandId, language)) {
    task->SetData(std::move(record));
    return task;
  }
  auto action = std::make_shared<LnF::ReplayActions::ReadCommandList>(season, episode, commandId, language);
  auto answer = Remote()->RunReplayAction(std::move(action), true);
  // Never deleted, only dropped: a late answer finds this object still there.
  DataCenter* self = this;
  // Language and task are captured by value, since the references end with this call while the
  // answer may come later; the captured task stays alive until then.
  answer->OnFinish([self, season, episode, commandId, language, task](RemoteManager::RemoteResponseTask& finished) {
    self->OnCommandListRead(season, episode, commandId, language, task, finished.Value());
  });
  return task;
}

void DataCenter::OnCommandListRead(int32_t season, int32_t episode, int32_t commandId, const std::string& language,
                                   const std::shared_ptr<DetailCommandTask>& task, const RemoteResponseData& answer) {
  if (!answer.HasError()) {
    auto details = std::dynamic_pointer_cast<LnF::ResponseDTOs::StoryCommandDetailsDTO>(answer.ActionResult());
    // The answer's own season and episode are compared with the cache, so a late answer cannot mix
    // commands of two episodes.
    if (details && details->season == cachedSeason && details->episode == cachedEpisode && details->commandLocConfigs) {
      for (const auto& localized : *details->commandLocConfigs) {
        if (!localized || !localized->command) continue;
        // The texts are moved onto the command record inside the answer, and the cache then shares
        // that record. A command already cached is replaced by the newer one.
        auto& command = localized->command;
        command->storyText = localized->storyText;
        command->texts = localized->choiceTexts;
        command->overridingName = localized->overrideName;
        cachedCommands[command->commandId] = command;
        engine::Log::Info(Format("ReadCommandList:{0}", command->commandId));
      }
    }
  }
  // Looks the command up again rather than taking it from the answer, as the list may lack the one
  // asked for. In that case the answer carries no error and DetailCommandMissingCode is reported
  // instead.
  auto record = answer.HasError() ? nullptr : GetDetailCommand(season, episode, commandId, language);
  // A facade dropped at the return to the title (whose reset ended this read) says nothing more.
  if (!record && !m_Dropped) {
    // Without its text the story cannot go on: the player is told and taken
    // back to the title rather than left waiting.
    const int32_t code = answer.HasError() ? answer.ErrorCode() : DetailCommandMissingCode;
    engine::Log::Error(Format("ReadDetailCommand:{0} {1} ({2})", commandId, DetailCommandMissingMessage, code));
    auto& services = FacadeServices::Current();
    std::function<void()> reload = [] {
      // The services are fetched when this runs, not captured, because the alert receives it as a
      // callback and may call it later.
      if (auto& flow = FacadeServices::Current().gameFlow) flow->ReloadGame();
    };
    if (services.errorAlert)
      services.errorAlert->ErrorHandle(code, std::move(reload));
    else
      reload();
  }
  // Runs on failure too, with null, so whoever waits on the task is always released.
  task->SetData(std::move(record));
}

// Reads ahead the first command of every branch that the current branch can fork to. The returned
// tasks are ignored: online, what matters is that the answers fill the cache before the player
// chooses.
void DataCenter::PreReadDetailCommand(int32_t season, int32_t episode, int32_t commandId) {
  auto story = StoryConfig();
  auto config = story ? story->GetEpisode(season, episode) : nullptr;
  if (!config) return;
  int32_t branchIndex = -1;
  // The search also fills branchIndex; a negative result means the command is not in this episode.
  if (config->FindCommandIndexFromCommandId(commandId, branchIndex) < 0) return;
  auto branch = config->GetBranchByIndex(branchIndex);
  if (!branch || !branch->branchForks) return;
  for (const auto& fork : *branch->branchForks) {
    if (!fork) continue;
    auto next = config->GetBranchByIndex(fork->nextBranchIndex);
    if (next) ReadDetailCommand(season, episode, next->startCommandId);
  }
}

// Looks one fork further, once the choice is known. If the chosen fork leads to branch 2, and
// branch 2 forks to 4 and 5, the first commands of 4 and 5 are read; the first command of branch 2
// is not requested here.
void DataCenter::PreReadDetailCommand(int32_t season, int32_t episode, int32_t commandId, int32_t fork) {
  auto story = StoryConfig();
  auto config = story ? story->GetEpisode(season, episode) : nullptr;
  if (!config) return;
  int32_t branchIndex = -1;
  if (config->FindCommandIndexFromCommandId(commandId, branchIndex) < 0) return;
  auto branch = config->GetBranchByIndex(branchIndex);
  auto chosen = branch ? branch->GetBranchForkByIndex(fork) : nullptr;
  auto next = chosen ? config->GetBranchByIndex(chosen->nextBranchIndex) : nullptr;
  if (next) PreReadDetailCommand(season, episode, next->startCommandId);
}

}  // namespace Lanternfall::Data
