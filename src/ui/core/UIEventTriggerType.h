#pragma once

namespace Lanternfall::UI {

// The moments of a view that its trigger hears; numbered as in stored screens.
enum class UIEventTriggerType {
  Open = 0,
  Close = 1,
};

}  // namespace Lanternfall::UI
