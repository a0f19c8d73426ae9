/*
 * Opens a story popup and reports its end through a stored callback. The button, the timed close
 * and deactivation all lead to Close, which takes the callback out, so later calls find nothing to
 * run.
 */
#include "ui/popups/UIPopUp.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Waits.h"

namespace Lanternfall::UI {

void UIPopUp::Open(const std::string& param, std::function<void()> callBack) {
  m_callBack = std::move(callBack);
  if (!OpenEvent.HasPersistentListeners() && !OpenEventParam.HasPersistentListeners()) {
    gameObject()->SetActive(true);
    return;
  }
  if (OpenEvent.HasPersistentListeners()) OpenEvent.Invoke();
  for (int i = 0; i < OpenEventParam.GetPersistentEventCount(); ++i) OpenEventParam.InvokePersistent(i, param);
}

void UIPopUp::Close() {
  // The member is emptied before the call: a callback that deactivates this object comes back here
  // through OnDisable without running twice, and one that opens the popup again keeps its new
  // callback.
  std::function<void()> callBack = std::move(m_callBack);
  m_callBack = nullptr;
  if (callBack) callBack();
}

void UIPopUp::Close(float time) { StartRoutine(CloseLater(time)); }

engine::Routine UIPopUp::CloseLater(float time) {
  co_await engine::WaitForSeconds(time);
  Close();
}

void UIPopUp::OnDisable() {
  // While the engine quits there is no story left to go on with.
  engine::Engine* running = engine::Engine::TryCurrent();
  if (!running || running->isQuitting()) return;
  Close();
}

}  // namespace Lanternfall::UI
