#include "engine/ui/events/EventTrigger.h"

namespace engine {

UIEvent<BaseEventData&>& EventTrigger::AddEntry(EventTriggerType kind) {
  triggers_.push_back(Entry{kind, {}});
  return triggers_.back().callback;
}

void EventTrigger::Execute(EventTriggerType kind, BaseEventData& e) {
  // A listener may add entries, so the list is walked by index.
  for (size_t i = 0; i < triggers_.size(); ++i) {
    if (triggers_[i].eventID != kind) continue;
    triggers_[i].callback.Invoke(e);
  }
}

}  // namespace engine
