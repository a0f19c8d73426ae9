#pragma once
#include <functional>

#include "engine/core/Handle.h"
#include "ui/core/UIView.h"

namespace Lanternfall::Platform {

// The energy shop a story line opens when the player is out of energy. It
// hides itself when it wakes and counts a shop visit each time it shows.
class UIIAPView : public UI::UIView {
 public:
  UIIAPView() = default;
  UIIAPView(const UIIAPView& other) : UI::UIView(other) {}

  // The active shop view; without one, a shown shop view of the loaded scenes
  // becomes the active one. Null when there is none.
  static UIIAPView* GetView();

  // Opens the view; onClosed runs once when it next closes.
  void Open(std::function<void()> onClosed);
  using UI::UIView::Open;
  void Close() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<UIIAPView> m_ActiveIAPView;
  std::function<void()> onClosed_;
};

}  // namespace Lanternfall::Platform
