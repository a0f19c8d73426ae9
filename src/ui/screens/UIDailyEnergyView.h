#pragma once
#include <cstdint>

#include "engine/core/CloneMap.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "game/shell/GameFirstActionEvent.h"
#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// Tells the player, at the first story line after a login, that the daily
// energy was refilled: once per refill flag, which survives restarts.
class UIDailyEnergyView : public UIView {
 public:
  UIDailyEnergyView() = default;
  UIDailyEnergyView(const UIDailyEnergyView&) = default;

  void Show(int64_t energy);
  void OnButtonClicked();
  void HandleGameFirstActionEvent(const void* sender, GameFirstActionEvent& event);

  void RemapReferences(const engine::CloneMap& map) override {
    UIView::RemapReferences(map);
    map.Remap(energyLabel);
  }

  engine::Handle<engine::Label> energyLabel;
  // Seconds; kept with the screen, nothing reads it.
  float delay = 2.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Lanternfall::UI
