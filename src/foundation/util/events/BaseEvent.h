#pragma once
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Vantorel::Events {

// What the event bus knows of an event class: the class and its base class,
// up to BaseEvent (whose base is null).
struct EventTypeInfo {
  std::type_index type;
  const EventTypeInfo* base;
};

// Root of every event. Each event class names itself and its base with
// VANTOREL_EVENT(Self, Base) in its body, so a publish can walk up the chain.
class BaseEvent {
 public:
  // Handlers may be registered under BaseEvent, but a publish never runs them.
  using EventSelfType = BaseEvent;
  virtual ~BaseEvent() = default;

  static const EventTypeInfo& StaticEventType() {
    static const EventTypeInfo info{typeid(BaseEvent), nullptr};
    return info;
  }
  // The run-time class of the event.
  virtual const EventTypeInfo& GetEventType() const = 0;
};

}  // namespace Vantorel::Events

#define VANTOREL_EVENT(Self, Base)                                                                   \
  using EventBaseType = Base;                                                                        \
  using EventSelfType = Self;                                                                        \
  static const ::Vantorel::Events::EventTypeInfo& StaticEventType() {                                \
    static_assert(std::is_base_of_v<Base, Self> && !std::is_same_v<Base, Self>,                      \
                  "an event's base must be a class it derives from");                                \
    static const ::Vantorel::Events::EventTypeInfo info{typeid(Self), &Base::StaticEventType()};     \
    return info;                                                                                     \
  }                                                                                                  \
  const ::Vantorel::Events::EventTypeInfo& GetEventType() const override { return StaticEventType(); }
