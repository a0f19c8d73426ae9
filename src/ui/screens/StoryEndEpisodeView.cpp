#include "ui/screens/StoryEndEpisodeView.h"

#include "ui/screens/EndEpisodeView.h"

namespace Lanternfall::UI {

void StoryEndEpisodeView::Show(std::function<void()> onClosed, bool autoClose) {
  EndEpisodeView::Show(std::move(onClosed), autoClose);
}

}  // namespace Lanternfall::UI
