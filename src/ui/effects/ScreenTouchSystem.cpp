/*
 * Turns touch events from the event bus into effect objects, tracked by finger id in one map for
 * presses and one for trails. A down makes the effects, a move shifts only the trail, and an up
 * takes both out of the maps and starts their removal. An effect object may be gone before its
 * entry is, so handles are checked before use.
 */
#include "ui/effects/ScreenTouchSystem.h"

#include "foundation/util/events/EventCenter.h"
#include "ui/effects/ScreenTouchEffectAutoDestroy.h"

namespace Lanternfall::UI {

using Vantorel::Events::EventCenter;

void ScreenTouchSystem::OnEnable() {
  EventCenter& bus = EventCenter::Instance();
  bus.Register<Input::GameTouchInputDown>({this, &ScreenTouchSystem::OnTouchDown});
  bus.Register<Input::GameTouchInputMove>({this, &ScreenTouchSystem::OnTouchMove});
  bus.Register<Input::GameTouchInputUp>({this, &ScreenTouchSystem::OnTouchUp});
}

void ScreenTouchSystem::OnDisable() { Unregister(); }

void ScreenTouchSystem::OnDestroy() { Unregister(); }

// Reached from both OnDisable and OnDestroy, so it can run twice for one registration. The object
// and method pairs must match those given in OnEnable.
void ScreenTouchSystem::Unregister() {
  EventCenter& bus = EventCenter::Instance();
  bus.Unregister<Input::GameTouchInputDown>({this, &ScreenTouchSystem::OnTouchDown});
  bus.Unregister<Input::GameTouchInputMove>({this, &ScreenTouchSystem::OnTouchMove});
  bus.Unregister<Input::GameTouchInputUp>({this, &ScreenTouchSystem::OnTouchUp});
}

engine::Handle<engine::GameObject> ScreenTouchSystem::Make(const engine::Handle<engine::GameObject>& effectTemplate,
                                                           engine::Vector2 position) {
  // With no template there is no effect of that kind, and the empty handle returned keeps
  // OnTouchDown from adding a map entry.
  if (!effectTemplate) return nullptr;
  engine::GameObject* effect = engine::Object::Instantiate(effectTemplate.Get(), anchor.Get());
  effect->transform()->SetLocalPosition({position.x, position.y, 0.0f});
  return effect;
}

void ScreenTouchSystem::Release(std::map<int, engine::Handle<engine::GameObject>>& effects, int fingerId) {
  auto it = effects.find(fingerId);
  if (it == effects.end()) return;
  // Read before the erase, which makes the iterator invalid. The entry goes at once even though
  // the object may play on, so the finger id is free for a new touch.
  engine::GameObject* effect = it->second.Get();
  effects.erase(it);
  if (!effect) return;
  if (auto* autoDestroy = effect->GetComponent<ScreenTouchEffectAutoDestroy>()) autoDestroy->Destroy();
}

void ScreenTouchSystem::OnTouchDown(const void*, Input::GameTouchInputDown& e) {
  // A cancelled touch publishes no up event, so its finger may come down again
  // while its effects still stand: they go as if it had lifted.
  Release(pressEffects, e.fingerId);
  Release(moveEffects, e.fingerId);
  if (auto press = Make(pressEffectTemplate, e.position)) pressEffects[e.fingerId] = press;
  if (auto move = Make(moveEffectTemplate, e.position)) moveEffects[e.fingerId] = move;
}

void ScreenTouchSystem::OnTouchMove(const void*, Input::GameTouchInputMove& e) {
  auto it = moveEffects.find(e.fingerId);
  // A finger has no trail to move when the template is unset, its down was not received, or the
  // object is already gone.
  if (it == moveEffects.end() || !it->second) return;
  it->second->transform()->SetLocalPosition({e.position.x, e.position.y, 0.0f});
}

void ScreenTouchSystem::OnTouchUp(const void*, Input::GameTouchInputUp& e) {
  Release(pressEffects, e.fingerId);
  Release(moveEffects, e.fingerId);
}

}  // namespace Lanternfall::UI
