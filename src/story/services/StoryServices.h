#pragma once
// The services of the layers around the story engine (stage, audio, asset
// loader, flow hub, views, analytics) that the story calls. The app installs
// them at start-up; until then each one is absent and the story does without
// it. The error alert is the facades' one (Lanternfall::Data::FacadeServices).
#include <functional>
#include <memory>
#include <vector>

#include "story/services/IChapterAnalytics.h"
#include "story/services/IEndEpisodeView.h"
#include "story/services/IIAPItem.h"
#include "story/services/ILoadingOverlay.h"
#include "story/services/INameEntryView.h"
#include "story/services/IPauseView.h"
#include "story/services/IPopUpViews.h"
#include "story/services/ISecretSceneImageView.h"
#include "story/services/ISecretSceneView.h"
#include "story/services/IShopView.h"
#include "story/services/IStoryAssets.h"
#include "story/services/IStoryFlow.h"
#include "storytool/stage/IStoryAudio.h"
#include "storytool/stage/IStoryStage.h"

namespace Framework {

class Story;

struct StoryServices {
  std::shared_ptr<IStoryStage> stage;
  std::shared_ptr<IStoryAudio> audio;
  std::shared_ptr<IStoryAssets> assets;
  std::shared_ptr<IStoryFlow> flow;
  std::shared_ptr<ILoadingOverlay> loadingOverlay;
  std::shared_ptr<IPauseView> pauseView;
  std::shared_ptr<IEndEpisodeView> endEpisodeView;
  std::shared_ptr<ISecretSceneView> secretSceneView;
  std::shared_ptr<ISecretSceneImageView> secretSceneImageView;
  std::shared_ptr<INameEntryView> nameEntryView;
  std::shared_ptr<IShopView> shopView;
  std::shared_ptr<IIAPItem> iapItem;
  std::shared_ptr<IPopUpViews> popUps;
  std::shared_ptr<IChapterAnalytics> analytics;
  // Run in order when a story wakes, after the stage is initialised: the
  // dialogue boxes and the choice menu make sure they exist.
  std::vector<std::function<void(Story&)>> wakeSteps;
  // Makes the input event system exist; run once per process by the first story.
  std::function<void()> ensureEventSystem;

  // The installed services (main thread only).
  static StoryServices& Current();
  // Drops every service, for a fresh start.
  static void Reset();
};

}  // namespace Framework
