#include "ui/backkey/AndroidQuit.h"

#include "engine/core/Engine.h"
#include "engine/routine/MainThread.h"
#include "foundation/util/singletons/TypeNames.h"
#include "localization/manager/LocalizableString.h"
#include "ui/backkey/AndroidEscapeManager.h"
#include "ui/dialogs/UIConfirmView.h"

namespace Lanternfall::UI {

namespace {

EscapeHandler QuitHandler() {
  return EscapeHandler::Static(&AndroidQuit::OnQuitApp, Framework::Utils::TypeNames::FullName<AndroidQuit>(),
                               "OnQuitApp");
}

void QuitApplication() {
  // In the next frame, from the main-thread queue: quitting destroys every
  // object, the pressed button among them, so it cannot happen inside its press.
  engine::MainThread::Post([] {
    if (engine::Engine* running = engine::Engine::TryCurrent()) running->Quit();
  });
}

}  // namespace

void AndroidQuit::TurnOn() { AndroidEscapeManager::Instance()->Register(QuitHandler()); }

void AndroidQuit::TurnOff() {
  if (AndroidEscapeManager* manager = AndroidEscapeManager::Existing()) manager->Unregister(QuitHandler());
}

void AndroidQuit::OnQuitApp() {
  UIConfirmView::Show(Framework::LocalizableString("SYSTEM_EXIT").localized(), engine::TextAnchor::MiddleCenter,
                      std::nullopt, [] { UIConfirmView::Hide(); }, std::nullopt, &QuitApplication,
                      UIConfirmView::Options::Keep);
}

}  // namespace Lanternfall::UI
