/*
 * Polls the touch list once per frame and publishes at most one event per touch, in list order.
 * The finger id travels with each event, so handlers can follow several fingers at once.
 */
#include "foundation/util/device/GameInputManager.h"

#include "foundation/util/events/EventCenter.h"
#include "foundation/util/device/TouchInput.h"

namespace Framework::Utils {

// Applies to the whole game object, so other components on it persist as well.
void GameInputManager::Awake() { DontDestroyOnLoad(gameObject()); }

void GameInputManager::Update() {
  auto& bus = Vantorel::Events::EventCenter::Instance();
  for (const Touch& touch : TouchInput::touches()) {
    switch (touch.phase) {
      case TouchPhase::Began:
        bus.Publish(this, GameTouchInputDown(touch.fingerId, touch.position), true);
        break;
      case TouchPhase::Moved:
        bus.Publish(this, GameTouchInputMove(touch.fingerId, touch.position, touch.deltaPosition), true);
        break;
      case TouchPhase::Ended:
        bus.Publish(this, GameTouchInputUp(touch.fingerId, touch.position), true);
        break;
      case TouchPhase::Stationary:
      case TouchPhase::Canceled:
        break;
    }
  }
}

}  // namespace Framework::Utils
