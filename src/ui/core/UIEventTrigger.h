#pragma once
#include <deque>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/ui/events/UIEvent.h"
#include "ui/core/UIEventTriggerType.h"

namespace Lanternfall::UI {

// The scene-bound open and close entries of a view: what activates and
// deactivates its object, and any show and hide animation, is set up here
// with the screen, not in the view's code.
class UIEventTrigger : public engine::Component {
 public:
  using UIEvent = engine::UIEvent<>;
  struct Entry {
    UIEventTriggerType eventID = UIEventTriggerType::Open;
    UIEvent callback;
  };

  // A deque, so an entry added by a listener leaves the others in place.
  std::deque<Entry>& Triggers() { return delegates; }
  // Adds an entry for the moment and answers its event.
  UIEvent& AddEntry(UIEventTriggerType id);

  // Every entry of that moment, in list order.
  void Execute(UIEventTriggerType id);
  void OnUIOpen(engine::Object* sender);
  void OnUIClose(engine::Object* sender);

  void RemapReferences(const engine::CloneMap& map) override {
    for (Entry& entry : delegates) entry.callback.Remap(map);
  }

  std::deque<Entry> delegates;
};

}  // namespace Lanternfall::UI
