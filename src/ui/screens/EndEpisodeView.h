#pragma once
#include <functional>

#include "engine/core/Handle.h"
#include "ui/dialogs/UIOneButtonView.h"

namespace Lanternfall::UI {

// The popup at the end of the last available episode: its button, and the
// back key, run the callback the story's end hands it. One view serves the
// whole run.
class EndEpisodeView : public UIOneButtonView {
 public:
  EndEpisodeView() = default;
  EndEpisodeView(const EndEpisodeView&) = default;

  // Nothing happens (the callback never runs) without the view.
  static void Show(std::function<void()> action, bool autoClose = true);
  static void Hide();
  static EndEpisodeView* instance() { return instance_.Get(); }

  // The back key acts as the button.
  void Register() override;
  void Unregister() override;

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<EndEpisodeView> instance_;
};

}  // namespace Lanternfall::UI
