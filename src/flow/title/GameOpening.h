#pragma once
#include <memory>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Graphic.h"
#include "game/shell/EpisodeInfo.h"
#include "ui/core/View.h"

namespace Lanternfall {

class FlowManager;

// The title and loading screen, the only screen between start-up and the
// story: it finds the game server, has the flow hub log in behind a loading
// bar whose pace it learns from the previous start, starts the platform
// services after each login, and on the first tap opens the player's episode.
class GameOpening : public UI::View<GameOpening> {
 public:
  // The preference of the last start's loading time, in seconds.
  static constexpr const char* LastLoadingTime = "_llt";
  // The preference that marks the first-login tracker as sent for a profile.
  static constexpr const char* FirstLoginKeyPrefix = "fl_";

  GameOpening() = default;
  GameOpening(const GameOpening&) = default;

  // The flow hub's login callback: starts the post-login set-up.
  void OnLoadPlayerOKAsync();
  void OnNetworkError(std::function<void()> retryAction);
  // The tap target's handler.
  void OnPlayButtonClicked();
  void TryToSendFirstLogin();
  void StartLoading();
  void FinishLoading(std::function<void()> callback);
  void SetLoadingBarActive(bool active);
  static std::string GetInternetReachabilityString();
  // Back to the first state when the hub returns to a title already showing.
  void Reset();

  bool isClicked() const { return isClicked_; }
  const std::shared_ptr<EpisodeInfo>& episodeInfo() const { return m_EpisodeInfo; }

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(hint);
    map.Remap(loading);
    map.Remap(loadingBar);
    map.Remap(graphic);
  }

  engine::Handle<engine::GameObject> hint;
  engine::Handle<engine::GameObject> loading;
  engine::Handle<engine::Slider> loadingBar;
  float defaultLoadingTime = 20.0f;
  float finishLoadingLerpTimeMax = 5.0f;
  float loadingWaittingPoint = 0.95f;
  float firstTimeloadingWaittingPoint = 0.9f;
  // The full-screen tap target; it takes taps only after the post-login set-up.
  engine::Handle<engine::Graphic> graphic;
  float PlayButtonDuration = 5.0f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Run();
  engine::Routine DoOnLoadPlayerOKAsync();
  engine::Routine PlayButtonClicked();
  engine::Routine DoStartLoading();
  engine::Routine DoFinishLoading(std::function<void()> callback);
  void SetTapsAccepted(bool accepted);
  void Unsubscribe();

  engine::Handle<FlowManager> hub_;
  std::shared_ptr<EpisodeInfo> m_EpisodeInfo;
  bool isClicked_ = false;
  engine::RoutineHandle startLoading;
  double loadingStartTime = 0;
  double loadingUpdateTime = 0;
  double loadingBarActiveStartTime = 0;
  uint64_t startGameToken_ = 0;
  uint64_t networkErrorToken_ = 0;
  bool subscribedStart_ = false;
  bool subscribedNetwork_ = false;
};

}  // namespace Lanternfall
