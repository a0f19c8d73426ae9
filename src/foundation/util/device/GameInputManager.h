#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "foundation/util/events/BaseEvent.h"

namespace Framework::Utils {

// Turns every frame's touches into events on the event bus: a touch that
// began publishes GameTouchInputDown, one that moved GameTouchInputMove, one
// that ended GameTouchInputUp; still and cancelled touches publish nothing.
// The manager is the sender; handlers of the base event hear all three.
// It stays across scene loads.
class GameInputManager : public engine::Component {
 public:
  struct GameTouchInput : Vantorel::Events::BaseEvent {
    VANTOREL_EVENT(GameTouchInput, Vantorel::Events::BaseEvent)
    GameTouchInput(int fingerId, engine::Vector2 position) : fingerId(fingerId), position(position) {}
    int fingerId;
    engine::Vector2 position;
  };
  struct GameTouchInputDown : GameTouchInput {
    VANTOREL_EVENT(GameTouchInputDown, GameTouchInput)
    using GameTouchInput::GameTouchInput;
  };
  struct GameTouchInputMove : GameTouchInput {
    VANTOREL_EVENT(GameTouchInputMove, GameTouchInput)
    GameTouchInputMove(int fingerId, engine::Vector2 position, engine::Vector2 deltaPosition)
        : GameTouchInput(fingerId, position), deltaPosition(deltaPosition) {}
    engine::Vector2 deltaPosition;
  };
  struct GameTouchInputUp : GameTouchInput {
    VANTOREL_EVENT(GameTouchInputUp, GameTouchInput)
    using GameTouchInput::GameTouchInput;
  };

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Framework::Utils
