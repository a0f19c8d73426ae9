#pragma once
#include <memory>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/Label.h"
#include "game/shell/EpisodeInfo.h"
#include "localization/manager/LocalizableString.h"
#include "ui/screens/IScreenFlow.h"

namespace Lanternfall::UI {

// The screen of the episode loading scene: the episode's title and numbers,
// the load's percentage and slider, a marker once loading is complete, and the
// player's tap handed to the flow hub.
class EpisodeLoadingView : public engine::Component {
 public:
  EpisodeLoadingView() = default;
  EpisodeLoadingView(const EpisodeLoadingView&) = default;

  // Fills the labels and starts following the progress.
  void SetInfo(const EpisodeInfo* episodeInfo, std::shared_ptr<IScreenFlow> flowManager);
  // Taken only once loading is complete, and only once.
  void OnLoadingClick();
  void OnNetworkError(IScreenFlow::RetryAction retry);
  void OnLoadingError(IScreenFlow::RetryAction retry);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Handle<engine::Label> episodeTitle;
  engine::Handle<engine::Label> episodeNumber;
  engine::Handle<engine::Label> seasonNumber;
  // Its parent is the progress group, hidden once loading is complete.
  engine::Handle<engine::Label> loadingText;
  engine::Handle<engine::Slider> loadingValue;
  engine::Handle<engine::GameObject> loadingCompletedShow;
  // The button whose tap is OnLoadingClick.
  engine::Handle<engine::Button> button;
  // Formats with {0} = the whole percentage.
  Framework::LocalizableString loadingStr;
  Framework::LocalizableString downloadingStr;
  // Formats with {0} = the number; the result is a localization id.
  std::string episodeNumberStr;
  std::string seasonNumberStr;

  // Time between a progress of 1 and the completed marker.
  static constexpr float kCompletedDelay = 0.3f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Progress(std::shared_ptr<IScreenFlow> flowManager);
  void GoHomeSoon();

  // The hub the handlers went to, so they are taken back from the same one.
  std::shared_ptr<IScreenFlow> subscribedTo_;
  IScreenFlow::Token networkErrorToken_ = 0;
  IScreenFlow::Token loadingErrorToken_ = 0;
};

}  // namespace Lanternfall::UI
