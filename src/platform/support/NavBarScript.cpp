/*
 * Places the navigation bar through its rectangle's offsets and connects callbacks to its buttons.
 * Start applies the margins with the bar's height, and SetListener serves both the back and the
 * exit button.
 */
#include "platform/support/NavBarScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"

namespace Lanternfall::Platform {

void NavBarScript::SetMargins(int left, int top, int right, int bottom) {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  // With the default height of 45, Start produces the offsets (0, -46) and (0, 0).
  rect->SetOffsetMin(engine::Vector2{static_cast<float>(left), static_cast<float>(-bottom - 1)});
  rect->SetOffsetMax(engine::Vector2{static_cast<float>(-right), static_cast<float>(top)});
}

// Searches direct children only. A match is activated once it has a callback; a child without a
// Button is passed over, and repeated calls add listeners.
void NavBarScript::SetListener(const char* child, std::function<void()> callback) {
  for (engine::Transform* t : transform()->children()) {
    if (t->gameObject()->name() != child) continue;
    if (auto* button = t->gameObject()->GetComponent<engine::Button>()) {
      button->onClick().AddListener(std::move(callback));
      t->gameObject()->SetActive(true);
      return;
    }
  }
  engine::Log::Warning(std::string("Trying to set a ") + child + " listener, but no " +
                    (std::string(child) == "Back" ? "back" : "exit") + " button present");
}

void NavBarScript::SetBackListener(std::function<void()> callback) { SetListener("Back", std::move(callback)); }

void NavBarScript::SetExitListener(std::function<void()> callback) { SetListener("Exit", std::move(callback)); }

}  // namespace Lanternfall::Platform
