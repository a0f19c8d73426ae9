#include "ui/core/UIEventTrigger.h"


namespace Lanternfall::UI {

UIEventTrigger::UIEvent& UIEventTrigger::AddEntry(UIEventTriggerType id) {
  delegates.push_back(Entry{id, {}});
  return delegates.back().callback;
}

void UIEventTrigger::Execute(UIEventTriggerType id) {
  // An entry may add entries; those wait for the next time.
  const size_t count = delegates.size();
  for (size_t i = 0; i < count && i < delegates.size(); ++i) {
    if (delegates[i].eventID == id) delegates[i].callback.Invoke();
  }
}

void UIEventTrigger::OnUIOpen(engine::Object*) { Execute(UIEventTriggerType::Open); }

void UIEventTrigger::OnUIClose(engine::Object*) { Execute(UIEventTriggerType::Close); }

}  // namespace Lanternfall::UI
