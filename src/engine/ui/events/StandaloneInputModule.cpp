/*
 * Turns each frame's touches into enter, exit, down, up, click and drag events, keeping one
 * pointer record per finger between frames. Process passes each touch to ProcessTouch, which
 * raycasts, lets the press, drag or release step work on a copy of the record, and then stores or
 * erases it. Objects are held through handles across handler calls, because a handler may destroy
 * them or disable this module.
 */
#include "engine/ui/events/StandaloneInputModule.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"

namespace engine {

void StandaloneInputModule::Process(EventSystem& es) {
  for (const Touch& t : Input::touches()) {
    if (!isActiveAndEnabled()) return;  // a handler switched input off
    ProcessTouch(es, t);
  }
  // Runs after the touches, so an object selected by this frame's press gets its first update in
  // the same frame.
  if (GameObject* selected = es.currentSelectedGameObject()) {
    BaseEventData data(&es);
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
  }
}

void StandaloneInputModule::ProcessTouch(EventSystem& es, const Touch& touch) {
  // Handlers may switch this module off (which drops the pointers), so the
  // pointer is worked on as a copy and kept only while the module still runs.
  auto found = pointers_.find(touch.fingerId);
  const bool known = found != pointers_.end();
  PointerEventData p = known ? found->second : PointerEventData(&es);
  p.pointerId = touch.fingerId;
  // Must come before the position is overwritten. A move from (100, 50) to (104, 50) gives (4, 0);
  // a press or an unknown finger gives zero.
  p.delta = touch.phase == TouchPhase::Began || !known ? Vector2() : touch.position - p.position;
  p.position = touch.position;
  std::vector<RaycastResult> hits = es.RaycastAll(touch.position);
  p.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
  GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
  bool ended = false;
  switch (touch.phase) {
    case TouchPhase::Began:
      // A new press on a finger still held ends the earlier one as cancelled: up and end-drag are
      // sent, but no click.
      if (p.pressed) ProcessRelease(p, over, true);
      ProcessPress(es, p, over);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // A finger whose press was dropped (input was off) waits for its next press.
      if (!known) return;
      HandleEnterExit(p, over);
      ProcessDrag(es, p);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!known) return;
      ProcessRelease(p, over, touch.phase == TouchPhase::Canceled);
      ended = true;
      break;
  }
  // A first press is not in the map yet, so OnDisable cannot see what it entered; the copy leaves
  // it here.
  if (!ended && !isActiveAndEnabled()) HandleEnterExit(p, nullptr);
  // Storing the copy after the module was disabled would bring back a press that OnDisable has
  // dropped.
  if (ended || !isActiveAndEnabled())
    pointers_.erase(touch.fingerId);
  else
    pointers_.insert_or_assign(touch.fingerId, p);
}

void StandaloneInputModule::ProcessPress(EventSystem& es, PointerEventData& p, GameObject* over) {
  p.eligibleForClick = true;
  p.delta = {};
  p.dragging = false;
  p.pressed = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  HandleEnterExit(p, over);
  Handle<GameObject> overHandle(over);
  GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  // Pressing the selected object or a child without its own select handler keeps the selection;
  // empty space clears it. The newly hit object is not selected here.
  if (selectHandler != es.currentSelectedGameObject()) es.SetSelectedGameObject(nullptr);
  // Handlers may destroy the hit object, so it is read again through the handle after they run.
  over = overHandle.Get();
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p, &IPointerDownHandler::OnPointerDown);
  over = overHandle.Get();
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  p.pointerPress = pressed;
  p.rawPointerPress = over;
  p.clickTime = Time::unscaledTime();
  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = p.pointerDrag.Get()) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void StandaloneInputModule::ProcessDrag(EventSystem& es, PointerEventData& p) {
  if (!p.pressed) return;
  if (!p.dragging && p.eligibleForClick) {
    Vector2 d = p.position - p.pressPosition;
    float threshold = static_cast<float>(es.pixelDragThreshold());
    // Compares squares, so no root is needed. With a threshold of 10, a move of (6, 8) gives 100
    // and starts a drag, while (6, 7) gives 85 and does not.
    if (d.x * d.x + d.y * d.y >= threshold * threshold) {
      // Moving this far is a drag, never a tap.
      p.eligibleForClick = false;
      if (GameObject* drag = p.pointerDrag.Get()) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
        p.dragging = true;
        GameObject* pressed = p.pointerPress.Get();
        // For a button inside a draggable list, the button gets its up now and is forgotten, so
        // the release sends it no second one. When one object handles both, its up waits for the
        // release.
        if (pressed && pressed != p.pointerDrag.Get()) {
          ExecuteEvents::Execute<IPointerUpHandler>(pressed, p, &IPointerUpHandler::OnPointerUp);
          p.pointerPress.Reset();
          p.rawPointerPress.Reset();
        }
      }
    }
  }
  // Also runs in the frame that began the drag, so OnDrag can directly follow OnBeginDrag.
  if (p.dragging && p.IsPointerMoving()) {
    if (GameObject* drag = p.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(drag, p, &IDragHandler::OnDrag);
  }
}

void StandaloneInputModule::ProcessRelease(PointerEventData& p, GameObject* over, bool canceled) {
  Handle<GameObject> overHandle(over);
  if (GameObject* pressed = p.pointerPress.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, p, &IPointerUpHandler::OnPointerUp);
  }
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overHandle.Get());
  // Read again because the up handler may have destroyed the object.
  GameObject* pressed = p.pointerPress.Get();
  // Compares handlers, not the graphics hit: a press on a button's icon released on its label
  // still clicks.
  if (!canceled && pressed && pressed == clickHandler && p.eligibleForClick) {
    p.clickCount = 1;
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, p, &IPointerClickHandler::OnPointerClick);
  }
  if (p.dragging) {
    if (GameObject* drag = p.pointerDrag.Get()) ExecuteEvents::Execute<IEndDragHandler>(drag, p, &IEndDragHandler::OnEndDrag);
  }
  // Cleared only after up, click and end-drag, so those handlers can still read the state of the
  // press.
  p.pressed = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.pointerPress.Reset();
  p.rawPointerPress.Reset();
  p.pointerDrag.Reset();
  HandleEnterExit(p, nullptr);
}

void StandaloneInputModule::HandleEnterExit(PointerEventData& p, GameObject* newEnter) {
  GameObject* old = p.pointerEnter.Get();
  if (old == newEnter) return;
  // The nearest object over both the old and the new one stays entered.
  Transform* common = nullptr;
  if (old && newEnter) {
    // Climbs from the old object to the first ancestor the new one is also under. Going from a
    // button's icon to its label, the icon exits and the label enters, while the button hears
    // neither.
    for (Transform* a = old->transform(); a && !common; a = a->parent()) {
      if (newEnter->transform()->IsChildOf(a)) common = a;
    }
  }
  // Both chains are collected before any event is sent, so a handler that moves or destroys
  // objects cannot disturb the walk up the parents.
  std::vector<Handle<GameObject>> exits, enters;
  for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent()) exits.emplace_back(t->gameObject());
  for (Transform* t = newEnter ? newEnter->transform() : nullptr; t && t != common; t = t->parent()) enters.emplace_back(t->gameObject());
  // Set before the events, so exit handlers too already see the new object here.
  p.pointerEnter = newEnter;
  for (const auto& h : exits) {
    if (GameObject* o = h.Get()) ExecuteEvents::Execute<IPointerExitHandler>(o, p, &IPointerExitHandler::OnPointerExit);
  }
  for (const auto& h : enters) {
    if (GameObject* o = h.Get()) ExecuteEvents::Execute<IPointerEnterHandler>(o, p, &IPointerEnterHandler::OnPointerEnter);
  }
}

void StandaloneInputModule::OnDisable() {
  // Presses and drags are dropped without their ends; the pointers leave.
  std::map<int, PointerEventData> pointers = std::move(pointers_);
  // A moved-from map has no guaranteed content, so it is emptied explicitly before exit handlers
  // run.
  pointers_.clear();
  for (auto& [id, p] : pointers) HandleEnterExit(p, nullptr);
}

}  // namespace engine
