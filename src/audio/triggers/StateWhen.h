#pragma once

namespace Lanternfall {

// When an animator state hook acts.
enum class StateWhen { OnStateEnter = 0, OnStateExit = 1, OnStateMachineEnter = 2, OnStateMachineExit = 3 };

}  // namespace Lanternfall
