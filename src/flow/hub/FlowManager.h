#pragma once
// The spine of the running game: the start-up loads every screen needs, the
// login, the episode road, and the return to the title. One component on an
// object of its own, kept for the whole run; everything runs on the main thread.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/util/singletons/Singleton.h"
#include "game/shell/EpisodeInfo.h"

namespace Kestrix::ClientSDK {
class NetActionContext;
}
namespace LnF::Game::Data {
class PlayerProgressionProxy;
}
namespace Framework {
class Story;
}

namespace Lanternfall {

class Player;
class RemoteManager;

class FlowManager : public Framework::Utils::Singleton<FlowManager> {
 public:
  using RetryAction = std::function<void()>;
  using AtlasCallback = std::function<void(std::shared_ptr<engine::SpriteAtlas>)>;
  // Puts the title screen back to its first state, when GoHome finds it showing.
  using TitleReset = std::function<void()>;

  // Network code CriticalError, shown when a critical message's body is not a number.
  static constexpr int32_t CriticalErrorCode = 1441795;
  static constexpr int kLoadingStepCount = 15;
  static constexpr double TapWaitSeconds = 3.0;

  static constexpr const char* GameOpeningScene = "GameOpening";
  static constexpr const char* EpisodeLoadScene = "EpisodeLoadScreen";
  static constexpr const char* GameScene = "Game";

  // The seam GoHome calls; an unset one is skipped.
  static void SetTitleReset(TitleReset reset);

  // The atlas table's loader (installed at start-up): calls back at once with
  // the atlas of an already loaded bundle, none when it is not there; never waits.
  static engine::Routine AtlasLoader(std::string assetBundleName, std::string altasName, AtlasCallback callback);

  // Login.
  void StartGame();
  void RestartGame();
  void LoadPlayer();
  void RunLoginAction();
  void OnLoginActionCallback(std::shared_ptr<Kestrix::BaseGame::LoginResponseDTO> loginResponse,
                             std::shared_ptr<Kestrix::ClientSDK::NetActionContext> loginContext, int errorCode,
                             const std::string& debugErrorMessage);
  void OnPlayerLoaded();
  void OnOnlineError(RetryAction retryAction);

  // Episodes. Both return at once; a missing episode is logged and changes nothing.
  void LoadEpisode(const EpisodeInfo& episode);
  void LoadEpisode(const std::shared_ptr<EpisodeInfo>& episode);
  void UnloadCurrentEpisode();

  // Back to the title: a delay of 0 acts inside the call, else after that
  // much real time. Ignored while a return is already pending.
  void GoHome(float delay);
  void ReloadGame();

  // Message commands of the client SDK.
  void CriticalErrorHandler(const std::string& message, const std::any& body);
  void SessionExpiredHandler(const std::string& message, const std::any& body);

  // Loading progress of the episode loading screen.
  void ResetLoadingProgress();
  void ValidateLoadingProgress(int count);
  void ComputeLoadingProgress(const std::vector<float>& progress);

  bool isInitialized() const { return m_isInitialized; }
  bool isLoadingEpisode() const { return m_LoadRoutine.IsRunning(); }
  bool isGoingHome() const { return m_GoHomePending; }
  const std::shared_ptr<EpisodeInfo>& currentLevel() const { return m_CurrentLevel; }
  Framework::Story* currentStory() const;
  std::string FullVersion() const { return MainVersion + "." + BuildId; }
  bool OfflineMode() const;

  // The episode loading view's progress bar, 0..1.
  float loadEpisodeProgression = 0;
  float downloadEpisodeProgress = 0;
  uint32_t totalDownloadedBytes = 0;
  // Set by the loading screen's tap; cleared when it is dismissed.
  bool waitForClick = false;

  // Set by the title screen before StartGame.
  std::string GameServerAddress;
  std::string MainVersion;
  std::string BuildId;
  Kestrix::BaseGame::Nullable<std::string> PatchId;

  bool startedOnce = false;
  bool IsStartingGame = false;

  engine::Event<RetryAction> onNetworkError;
  engine::Event<RetryAction> onLoadingError;
  engine::Event<> StartGameCallBack;

 protected:
  void OnAwake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  engine::Routine LoadEpisodeInternal(std::shared_ptr<EpisodeInfo> episode);
  engine::Routine LoadEpisodeFromDisk(std::shared_ptr<EpisodeInfo> episode,
                                      std::shared_ptr<LnF::Game::Data::PlayerProgressionProxy> save);
  void GoHomeNow();
  void ReleaseEpisodeAssets();
  engine::Routine ReleaseLateEpisodeLoads();
  // The shared error alert; while a shown one waits for its button, further
  // outages are dropped.
  void ShowErrorAlert(int32_t code, RetryAction onButton);

  engine::Handle<Framework::Story> m_CurrentStory;
  Player* m_Player = nullptr;
  RemoteManager* remoteManager = nullptr;
  std::shared_ptr<EpisodeInfo> m_CurrentLevel;
  bool m_LoadingError = false;
  bool m_isInitialized = false;
  bool m_GoHomePending = false;
  bool m_StoppedLoad = false;
  bool m_CriticalAlertShown = false;
  engine::RoutineHandle m_LoadRoutine;
  engine::Handle<engine::GameObject> m_EventSystem;
  std::vector<std::string> _currentlistLoadingStep;
  std::vector<std::string> _listInternalLoadingStep;
  std::vector<std::string> _listDlcLoadingStep;
  float _currentValidatedLoadingStep = 0;
};

}  // namespace Lanternfall
