/*
 * Ends an episode by one of three routes. A next episode is loaded after a fade; otherwise the
 * end-of-episode view opens and its callback starts the fade and the way home; without a usable
 * view that fade starts at once. The routes share FadeOut, and services used after it are looked
 * up again once the wait is over.
 */
#include "story/game/StoryEnd.h"

#include "audio/game/GameAudioManager.h"
#include "game/facade/DataCenter.h"
#include "game/shell/EpisodeInfo.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/scene/MainCamera.h"
#include "story/services/StoryServices.h"

namespace Lanternfall {

LNF_STORY_COMMAND(Lanternfall::StoryEnd, Framework::Command);

using Framework::StoryServices;

void StoryEnd::Awake() { m_camController = Framework::MainCamera::Get<Framework::CameraController>(); }

// An empty handle is filled again, which covers a camera controller that was missing at Awake or
// has been destroyed since. The result can still be null, and FadeOut accepts that.
Framework::CameraController* StoryEnd::FindCamController(engine::Handle<Framework::CameraController>& held) {
  if (!held) held = Framework::MainCamera::Get<Framework::CameraController>();
  return held.Get();
}

Framework::CameraController* StoryEnd::camController() { return FindCamController(m_camController); }

engine::Routine StoryEnd::FadeOut(engine::Handle<Framework::CameraController> controller) {
  // Without a controller nothing fades, but the wait still runs, so what follows keeps its timing.
  if (controller) controller->FadeOut(kFadeSeconds, {0, 0, 0, 1}, nullptr);
  co_await engine::WaitForSeconds(kFadeSeconds);
}

void StoryEnd::OnEnter() {
  const auto& services = StoryServices::Current();
  if (services.pauseView) services.pauseView->HidePauseButton();
  Framework::Story* story = Framework::Story::activeStory();
  auto config = Data::DataCenter::Instance().StoryConfig();
  // A missing story or config gives null here and is treated like the last episode of the season.
  auto next = story && config ? config->GetNextEpisode(story->season(), story->episode()) : nullptr;
  if (next) {
    StartRoutine(ToNextEpisode(std::move(next)));
    return;
  }
  auto view = services.endEpisodeView;
  if (!view || !view->Exists()) {
    // No view would ever call back: straight home instead of halting here.
    StartRoutine(FadeOutAndGoHome(camController()));
    return;
  }
  engine::Handle<StoryEnd> self(this);
  view->Show(
      [self] {
        if (self) self->StartRoutine(FadeOutAndGoHome(self->camController()));
      },
      true);
}

engine::Routine StoryEnd::ToNextEpisode(std::shared_ptr<LnF::Game::Config::EpisodeConfig> next) {
  // The fade comes first so that the character unload and the audio stop happen behind a black
  // screen.
  co_await FadeOut(camController());
  const auto& services = StoryServices::Current();
  if (services.assets) services.assets->UnloadCharacters();
  GameAudioManager::Instance()->StopAll();
  if (services.flow) services.flow->LoadEpisode(EpisodeInfo(next->title, next->season, next->episode, "", std::nullopt, ""));
}

engine::Routine StoryEnd::FadeOutAndGoHome(engine::Handle<Framework::CameraController> controller) {
  co_await FadeOut(controller);
  if (auto flow = StoryServices::Current().flow) flow->GoHome(0);
}

}  // namespace Lanternfall
