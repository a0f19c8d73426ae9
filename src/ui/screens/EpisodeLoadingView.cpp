/*
 * Shows an episode load on screen and lets the player confirm its end. Awake subscribes to the
 * flow hub's errors, then SetInfo fills the labels and starts Progress, which polls the hub each
 * frame until the load is complete. A tap is then passed to the hub as its wait-for-click flag,
 * and either kind of error leads back home.
 */
#include "ui/screens/EpisodeLoadingView.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/text/Format.h"
#include "game/facade/DataCenter.h"
#include "localization/manager/LocalizationManager.h"
#include "ui/screens/ScreenFlow.h"

namespace Lanternfall::UI {

namespace {

// An id without a translation gives an empty label, not the raw id.
std::string Localized(const std::string& id) {
  return Framework::LocalizationManager::GetLocalizedString(id).value_or("");
}

}  // namespace

void EpisodeLoadingView::RemapReferences(const engine::CloneMap& map) {
  map.Remap(episodeTitle);
  map.Remap(episodeNumber);
  map.Remap(seasonNumber);
  map.Remap(loadingText);
  map.Remap(loadingValue);
  map.Remap(loadingCompletedShow);
  map.Remap(button);
}

void EpisodeLoadingView::Awake() {
  std::shared_ptr<IScreenFlow> flow = ScreenFlow::Shared();
  if (flow) {
    // The handlers hold a handle instead of this, so a call that comes after the view is gone
    // finds null and does nothing.
    engine::Handle<EpisodeLoadingView> self(this);
    networkErrorToken_ = flow->AddNetworkErrorHandler([self](IScreenFlow::RetryAction retry) {
      if (EpisodeLoadingView* view = self.Get()) view->OnNetworkError(retry);
    });
    loadingErrorToken_ = flow->AddLoadingErrorHandler([self](IScreenFlow::RetryAction retry) {
      if (EpisodeLoadingView* view = self.Get()) view->OnLoadingError(retry);
    });
    // Holding the hub here keeps it alive until OnDestroy has removed both tokens, even if another
    // hub is installed meanwhile.
    subscribedTo_ = flow;
  }
  if (engine::GameObject* completed = loadingCompletedShow.Get()) completed->SetActive(false);
  SetInfo(flow ? flow->currentLevel() : nullptr, flow);
}

void EpisodeLoadingView::OnDestroy() {
  std::shared_ptr<IScreenFlow> flow = std::move(subscribedTo_);
  if (!flow) return;
  flow->RemoveNetworkErrorHandler(networkErrorToken_);
  flow->RemoveLoadingErrorHandler(loadingErrorToken_);
}

void EpisodeLoadingView::SetInfo(const EpisodeInfo* episodeInfo, std::shared_ptr<IScreenFlow> flowManager) {
  if (episodeInfo) {
    if (engine::Label* title = episodeTitle.Get()) title->SetText(Localized(episodeInfo->title.value_or("")));
    if (episodeInfo->sideEpisode) {
      // A side episode hides its number and leaves the season label as it is.
      if (engine::Label* number = episodeNumber.Get()) number->gameObject()->SetActive(false);
    } else {
      if (engine::Label* number = episodeNumber.Get()) {
        // Two steps: the number makes the id, then the id is looked up. A pattern of "ep_{0}" with
        // episode 3 looks up "ep_3".
        number->SetText(Localized(engine::text::Format(episodeNumberStr, episodeInfo->episode)));
      }
      if (engine::Label* season = seasonNumber.Get()) {
        season->SetText(Localized(engine::text::Format(seasonNumberStr, episodeInfo->season)));
      }
    }
  }
  StartRoutine(Progress(std::move(flowManager)));
  Lanternfall::Data::DataCenter::Instance().GetDataPlayer().OnUnlockSecretScene();
}

// Holds its own share of the hub while it runs. Without a hub the progress stays 0, so the loop
// does not end by itself.
engine::Routine EpisodeLoadingView::Progress(std::shared_ptr<IScreenFlow> flowManager) {
  while (true) {
    const float progress = flowManager ? flowManager->loadEpisodeProgression() : 0.0f;
    if (engine::Label* text = loadingText.Get()) {
      Framework::LocalizableString line = loadingStr;
      // The cast cuts off the fraction: 0.5 shows 50 and 0.999 still shows 99.
      line.SetArguments({static_cast<int64_t>(progress * 100.0f)});
      text->SetText(line.localized());
    }
    if (engine::Slider* slider = loadingValue.Get()) slider->SetValue(progress);
    // Tested after the label and slider are set, so the full value is drawn before the loop ends.
    if (progress >= 1.0f) break;
    co_await engine::NextFrame{};
  }
  co_await engine::WaitForSeconds(kCompletedDelay);
  if (engine::GameObject* completed = loadingCompletedShow.Get()) completed->SetActive(true);
  if (engine::Label* text = loadingText.Get()) {
    // Hiding the parent takes away everything in the progress group, not just the text.
    if (engine::Transform* group = text->transform()->parent()) group->gameObject()->SetActive(false);
  }
}

void EpisodeLoadingView::OnLoadingClick() {
  IScreenFlow* flow = ScreenFlow::Current();
  // The hub's flag doubles as the guard against a second tap, as it is set just below.
  if (!flow || flow->loadEpisodeProgression() < 1.0f || flow->waitForClick()) return;
  flow->SetWaitForClick(true);
  if (engine::Button* own = button.Get()) own->SetInteractable(false);
}

void EpisodeLoadingView::OnNetworkError(IScreenFlow::RetryAction retry) {
  (void)retry;
  GoHomeSoon();
}

void EpisodeLoadingView::OnLoadingError(IScreenFlow::RetryAction retry) {
  (void)retry;
  GoHomeSoon();
}

void EpisodeLoadingView::GoHomeSoon() {
  // The argument is the delay, so the return starts one second later.
  if (IScreenFlow* flow = ScreenFlow::Current()) flow->GoHome(1);
}

}  // namespace Lanternfall::UI
