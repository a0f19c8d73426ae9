#pragma once
// The services of the upper layers (app flow, stage, audio, localization,
// platform) that the data facades call. The app flow installs them at
// start-up; until then each one is absent and the facades do without it.
#include <functional>
#include <memory>
#include <vector>

#include "clientsdk/service/IErrorHandler.h"
#include "foundation/tracking/IWaveGenerator.h"
#include "game/facade/IAudioView.h"
#include "game/facade/IGameFlow.h"
#include "game/facade/IGameTracker.h"
#include "game/facade/ILanguageSource.h"
#include "game/facade/IPlatformServices.h"
#include "game/facade/IStageView.h"

namespace Lanternfall::Data {

struct FacadeServices {
  // The app flow's error alert, the one the client SDK reports to as well.
  std::shared_ptr<Kestrix::ClientSDK::IErrorHandler> errorAlert;
  std::shared_ptr<IGameFlow> gameFlow;
  std::shared_ptr<IStageView> stage;
  std::shared_ptr<IAudioView> audio;
  std::shared_ptr<ILanguageSource> language;
  std::shared_ptr<IPlatformServices> platform;
  // Attribution and app-events trackers, told in this order.
  std::vector<std::shared_ptr<IGameTracker>> trackers;
  // Makes the generator of the game's "sigma" tracking waves for a new remote
  // service; without one the waves are collected and dropped.
  std::function<std::shared_ptr<Kestrix::BaseGame::IWaveGenerator>()> sigmaWaveGenerator;

  // The installed services (main thread only).
  static FacadeServices& Current();
  // Drops every service, for a fresh start.
  static void Reset();
};

}  // namespace Lanternfall::Data
