/*
 * Registers a handler that asks, through the shared confirm view, whether to quit. New handlers go
 * to the front of the back-key list, so TurnOn has to run before views register for this one to
 * stay at the bottom.
 */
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

}  // namespace

void AndroidQuit::QuitApplication() {
  engine::MainThread::Post([] {
    // Looked up when the posted task runs, as the engine may be gone by then.
    if (engine::Engine* running = engine::Engine::TryCurrent()) running->Quit();
  });
}

void AndroidQuit::TurnOn() { AndroidEscapeManager::Instance()->Register(QuitHandler()); }

void AndroidQuit::TurnOff() {
  if (AndroidEscapeManager* manager = AndroidEscapeManager::Existing()) manager->Unregister(QuitHandler());
}

void AndroidQuit::OnQuitApp() {
  // The two std::nullopt arguments stand where button texts could be given.
  UIConfirmView::Show(Framework::LocalizableString("SYSTEM_EXIT").localized(), engine::TextAnchor::MiddleCenter,
                      std::nullopt, [] { UIConfirmView::Hide(); }, std::nullopt, &AndroidQuit::QuitApplication,
                      UIConfirmView::Options::Keep);
}

}  // namespace Lanternfall::UI
