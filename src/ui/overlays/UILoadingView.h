#pragma once
#include "engine/core/Handle.h"
#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// The shared overlay that covers the screen while something loads. It takes
// no back key: a back press reaches the view beneath or the exit confirm.
class UILoadingView : public UIView {
 public:
  // Nothing happens without an instance.
  static void Show();
  static void Hide();
  static UILoadingView* instance() { return instance_.Get(); }

  void Register() override {}
  void Unregister() override {}

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<UILoadingView> instance_;
};

}  // namespace Lanternfall::UI
