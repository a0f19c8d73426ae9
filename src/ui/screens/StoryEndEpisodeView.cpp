/*
 * Forwards the story's calls to EndEpisodeView; the popup counts as existing while that class has
 * an instance.
 */
#include "ui/screens/StoryEndEpisodeView.h"

#include "ui/screens/EndEpisodeView.h"

namespace Lanternfall::UI {

void StoryEndEpisodeView::Show(std::function<void()> onClosed, bool autoClose) {
  EndEpisodeView::Show(std::move(onClosed), autoClose);
}

bool StoryEndEpisodeView::Exists() const { return EndEpisodeView::instance() != nullptr; }

}  // namespace Lanternfall::UI
