/*
 * Keeps the back-key handlers in a vector with the newest at the front, and runs that one when
 * Update sees the key released. Register and Unregister find handlers by equality, so callers can
 * pass a freshly built handler instead of keeping the first.
 */
#include "ui/backkey/AndroidEscapeManager.h"

#include <algorithm>

#include "engine/core/Handle.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/text/Format.h"

namespace Lanternfall::UI {

namespace {
engine::Handle<AndroidEscapeManager> g_existing;
}  // namespace

AndroidEscapeManager* AndroidEscapeManager::Existing() { return g_existing.Get(); }

void AndroidEscapeManager::Awake() {
  SingleComponent::Awake();
  g_existing = this;
}

void AndroidEscapeManager::Register(EscapeHandler handler) {
  // A handler registered twice keeps its old place; it does not move to the front.
  if (std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end()) return;
  m_handlers.insert(m_handlers.begin(), std::move(handler));
}

void AndroidEscapeManager::Unregister(const EscapeHandler& handler) {
  auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
  if (it != m_handlers.end()) m_handlers.erase(it);
}

void AndroidEscapeManager::Process() {
  Dump();
  if (m_handlers.empty()) return;
  // The handler usually unregisters itself while it runs.
  EscapeHandler front = m_handlers.front();
  // Runs the copy, because erasing the element during its own call would destroy the function
  // being run.
  front.Invoke();
}

void AndroidEscapeManager::Dump() const {
  for (size_t i = 0; i < m_handlers.size(); ++i) {
    engine::Log::Info(engine::text::Format("Handler{0}:{1}", i, m_handlers[i].Describe()));
  }
}

void AndroidEscapeManager::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) Process();
}

}  // namespace Lanternfall::UI
