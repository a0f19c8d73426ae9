/*
 * Ties a view's opening and closing to the back key, the dialog input and the trigger's entries.
 * Open and Close go through the virtual Register and Unregister, so a subclass can put in its own
 * back handler. The flag disableInput records whether this view holds an input block, which keeps
 * repeated opens and closes balanced.
 */
#include "ui/core/UIView.h"

#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "foundation/util/singletons/TypeNames.h"
#include "story/text/DialogInput.h"
#include "ui/backkey/AndroidEscapeManager.h"

namespace Lanternfall::UI {

// typeid of the object yields the derived class, so the handler carries the name of the actual
// view, not UIView.
EscapeHandler UIView::CloseHandler() {
  return EscapeHandler::Method<UIView>(this, &UIView::Close, Framework::Utils::TypeNames::FullName(typeid(*this)),
                                       "Close");
}

bool UIView::AppRunning() {
  engine::Engine* running = engine::Engine::TryCurrent();
  return running && !running->isQuitting();
}

void UIView::Register() { AndroidEscapeManager::Instance()->Register(CloseHandler()); }

void UIView::Unregister() {
  if (AndroidEscapeManager* manager = AndroidEscapeManager::Existing()) manager->Unregister(CloseHandler());
}

void UIView::Open() {
  engine::Log::Info(gameObject()->name() + " open!");
  Register();
  TryBlockInput();
  if (UIEventTrigger* t = trigger.Get()) t->Execute(UIEventTriggerType::Open);
}

void UIView::Close() {
  engine::Log::Info(gameObject()->name() + " close!");
  Unregister();
  if (UIEventTrigger* t = trigger.Get()) t->Execute(UIEventTriggerType::Close);
  TryUnblockInput();
}

void UIView::TryBlockInput() {
  if (!block || disableInput) return;
  disableInput = true;
  Framework::DialogInput::DisableInput();
}

void UIView::TryUnblockInput() {
  if (!block || !disableInput) return;
  Framework::DialogInput::EnableInput();
  disableInput = false;
}

void UIView::OnDestroy() {
  if (AppRunning()) Unregister();
  // A view destroyed while still open would otherwise leave its block behind.
  TryUnblockInput();
}

}  // namespace Lanternfall::UI
