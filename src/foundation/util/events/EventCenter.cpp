#include "foundation/util/events/EventCenter.h"

namespace Vantorel::Events {

EventCenter& EventCenter::Instance() {
  static EventCenter* instance = new EventCenter();
  return *instance;
}

uint64_t EventCenter::NextToken() {
  static uint64_t next = 0;
  return ++next;
}

void EventCenter::PublishFrom(const void* sender, BaseEvent& event, bool superEvent) {
  for (const EventTypeInfo* level = &event.GetEventType(); level && level->type != BaseEventType;
       level = level->base) {
    auto it = handlers.find(level->type);
    if (it != handlers.end()) {
      // Held here, so a handler that unregisters cannot free the entry under its feet.
      std::shared_ptr<const EntryBase> entry = it->second;
      entry->Invoke(sender, event);
    }
    if (!superEvent) break;
  }
}

}  // namespace Vantorel::Events
