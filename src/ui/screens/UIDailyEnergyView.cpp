/*
 * Shows the daily energy popup in answer to the first-action event. Awake hides the view and
 * registers it, so it listens while hidden, until OnDestroy unregisters it. The event opens the
 * popup only while the data center's flag asks for it, and the flag is cleared once it was shown.
 */
#include "ui/screens/UIDailyEnergyView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "foundation/util/events/EventCenter.h"
#include "game/facade/DataCenter.h"

namespace Lanternfall::UI {

namespace {

using Vantorel::Events::EventCenter;

// Register and Unregister both build their handler here, so the two name the same view and method.
EventCenter::EventHandler<GameFirstActionEvent> Handler(UIDailyEnergyView* view) {
  return {view, &UIDailyEnergyView::HandleGameFirstActionEvent};
}

}  // namespace

void UIDailyEnergyView::Awake() {
  if (!AppRunning()) return;
  gameObject()->SetActive(false);
  EventCenter::Instance().Register<GameFirstActionEvent>(Handler(this));
}

void UIDailyEnergyView::OnDestroy() {
  if (AppRunning()) EventCenter::Instance().Unregister<GameFirstActionEvent>(Handler(this));
  UIView::OnDestroy();
}

void UIDailyEnergyView::HandleGameFirstActionEvent(const void*, GameFirstActionEvent&) {
  Data::DataCenter& data = Data::DataCenter::Instance();
  if (!data.IsNeedDailyRewardClaimedShow()) return;
  const auto config = data.NewPlayerConfig();
  // Leaves the flag set, so a later event can try again.
  if (!config) {
    engine::Log::Error("UIDailyEnergyView: no player configuration to show the daily energy of");
    return;
  }
  Show(config->maxDailyEnergy);
  data.SetIsNeedDailyRewardClaimedShow(false);
}

void UIDailyEnergyView::Show(int64_t energy) {
  if (engine::Label* label = energyLabel.Get()) label->SetText(std::to_string(energy));
  UIView::Open();
}

void UIDailyEnergyView::OnButtonClicked() { UIView::Close(); }

}  // namespace Lanternfall::UI
