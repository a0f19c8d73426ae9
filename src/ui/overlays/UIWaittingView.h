#pragma once
#include "engine/core/Handle.h"
#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// The shared overlay shown while the game waits for a server answer; callers
// Open and Close it themselves. It takes no back key.
class UIWaittingView : public UIView {
 public:
  static UIWaittingView* Instance() { return instance_.Get(); }
  static void SetInstance(UIWaittingView* view) { instance_ = view; }

  void Register() override {}
  void Unregister() override {}

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<UIWaittingView> instance_;
};

}  // namespace Lanternfall::UI
