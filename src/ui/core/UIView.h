#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "ui/backkey/EscapeHandler.h"
#include "ui/core/IAndroidEscape.h"
#include "ui/core/UIEventTrigger.h"

namespace Lanternfall::UI {

// Base of every dialog and panel: opening logs the object's name with
// " open!", puts the view's back handler in front, counts a dialog-input block
// and fires the trigger's Open entries; closing undoes it in reverse order.
// Open and Close leave the object's active state to the trigger's entries.
class UIView : public engine::Component, public IAndroidEscape {
 public:
  UIView() = default;
  UIView(const UIView&) = default;

  // The back key closes the view.
  void Register() override;
  void Unregister() override;
  virtual void Open();
  virtual void Close();

  // A view counts at most one block however often it opens.
  void TryBlockInput();
  void TryUnblockInput();

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(trigger); }

  // False while the engine quits (the back-key manager may be gone already)
  // and when no engine runs at all.
  static bool AppRunning();

  engine::Handle<UIEventTrigger> trigger;
  bool block = true;
  bool disableInput = false;

 protected:
  void OnDestroy() override;
  // This view's own Close, as the back-key manager knows it.
  EscapeHandler CloseHandler();
};

}  // namespace Lanternfall::UI
