/*
 * Keeps the list of enabled event systems, lets the front one drive its input module each frame,
 * and owns the selection and the input switch. The module calls back into the system for raycasts
 * and selection changes. A request for input on or off only sets a flag; the end-of-frame callback
 * added in Awake compares it with the applied state, so a request cannot stop the module halfway
 * through its touches.
 */
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"

namespace engine {

namespace {

std::vector<Handle<EventSystem>>& Enabled() {
  static std::vector<Handle<EventSystem>> list;
  return list;
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& list = Enabled();
  // Dead handles go first, so the front entry is a live system.
  std::erase_if(list, [](const Handle<EventSystem>& h) { return !h; });
  return list.empty() ? nullptr : list.front().Get();
}

void EventSystem::Awake() {
  endOfFrameToken_ = Engine::Current().onEndOfFrame.Add([h = Handle<EventSystem>(this)] {
    // Captures a handle rather than this, so a call after destruction does nothing.
    if (EventSystem* es = h.Get()) es->ApplyInputRequest();
  });
}

void EventSystem::OnDestroy() {
  if (Engine* engine = Engine::TryCurrent()) engine->onEndOfFrame.Remove(endOfFrameToken_);
}

void EventSystem::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), Handle<EventSystem>(this)) == list.end()) list.emplace_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Enabled(), Handle<EventSystem>(this));
  SetSelectedGameObject(nullptr);
}

StandaloneInputModule* EventSystem::module() const { return GetComponent<StandaloneInputModule>(); }

void EventSystem::Update() {
  if (current() != this) return;
  StandaloneInputModule* m = module();
  if (m && m->isActiveAndEnabled()) m->Process(*this);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // Calls made from inside OnSelect or OnDeselect are ignored, which keeps handlers from
  // recursing.
  if (alreadySelecting_ || object == selected_.Get()) return;
  alreadySelecting_ = true;
  BaseEventData data(this);
  if (GameObject* old = selected_.Get()) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  // Changed between the two events: OnDeselect still sees the old selection, OnSelect the new one.
  selected_ = object;
  if (object) ExecuteEvents::Execute<ISelectHandler>(object, data, &ISelectHandler::OnSelect);
  alreadySelecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
  Canvas::ForceUpdateCanvases();
  return GraphicRaycaster::RaycastAll(screenPosition);
}

void EventSystem::ApplyInputRequest() {
  if (requested_ == inputOn_) return;
  if (requested_) {
    if (StandaloneInputModule* m = switchedOff_.Get()) m->SetEnabled(true);
    switchedOff_.Reset();
  } else {
    StandaloneInputModule* m = module();
    // Only a module that was on is remembered, so one disabled by other code stays off when input
    // returns.
    if (m && m->enabled()) {
      switchedOff_ = m;
      m->SetEnabled(false);
    }
    SetSelectedGameObject(nullptr);
  }
  inputOn_ = requested_;
}

}  // namespace engine
