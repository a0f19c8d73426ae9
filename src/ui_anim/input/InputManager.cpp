/*
 * Passes static on and off requests through one found or newly made component to the engine's
 * input switch. Request tells the switch at once, while the component's own applied state catches
 * up in an end-of-frame callback held from Awake to OnDestroy. IsInputEnabled reads neither of the
 * two stored states but the input module itself.
 */
#include "ui_anim/input/InputManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/InputSwitch.h"
#include "engine/ui/events/StandaloneInputModule.h"

namespace Framework::UI::Animation::Utils {

InputManager* InputManager::Instance() {
  if (m_instance) return m_instance.Get();
  m_instance = engine::Object::FindObjectOfType<InputManager>();
  if (!m_instance) m_instance = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
  return m_instance.Get();
}

void InputManager::DisableInput() { Instance()->Request(false); }

void InputManager::EnableInput() { Instance()->Request(true); }

bool InputManager::IsInputEnabled() {
  engine::EventSystem* es = engine::EventSystem::current();
  if (!es) return false;
  auto* module = es->GetComponent<engine::StandaloneInputModule>();
  return module && module->isActiveAndEnabled();
}

void InputManager::Request(bool on) {
  m_RequestedState = on;
  on ? engine::InputSwitch::EnableInput() : engine::InputSwitch::DisableInput();
}

void InputManager::Awake() {
  m_InputState = true;
  m_RequestedState = true;
  // The callback holds a handle, not a bare pointer, so a call after the component is gone finds
  // nothing to run.
  m_endOfFrameToken = engine::Engine::Current().onEndOfFrame.Add([h = engine::Handle<InputManager>(this)] {
    if (InputManager* self = h.Get()) self->EndOfFrame();
  });
}

void InputManager::EndOfFrame() {
  if (m_RequestedState != m_InputState) m_InputState = m_RequestedState;
}

void InputManager::OnDestroy() {
  if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->onEndOfFrame.Remove(m_endOfFrameToken);
  // A different gate being destroyed must not clear the one in use.
  if (m_instance.Get() == this) m_instance.Reset();
}

void InputManager::OnApplicationQuit() { m_instance.Reset(); }

}  // namespace Framework::UI::Animation::Utils
