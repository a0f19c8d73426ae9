/*
 * Drives the shared end-of-episode popup and ties the back key to its button. Show stores the
 * callback on the instance before opening it, and Register and Unregister hand the escape manager
 * equally built handlers.
 */
#include "ui/screens/EndEpisodeView.h"

#include "foundation/util/singletons/TypeNames.h"
#include "ui/backkey/AndroidEscapeManager.h"
#include "ui/core/SharedDialog.h"

namespace Lanternfall::UI {

namespace {

// One builder for both calls keeps the view, method and names the same, so that Unregister
// describes the very handler that Register added.
EscapeHandler ButtonHandler(EndEpisodeView* view) {
  return EscapeHandler::Method<UIOneButtonView>(view, &UIOneButtonView::OnButtonClicked,
                                                Framework::Utils::TypeNames::FullName<EndEpisodeView>(),
                                                "OnButtonClicked");
}

}  // namespace

void EndEpisodeView::Awake() { SharedDialog::TakePlace(instance_, this); }

void EndEpisodeView::Show(std::function<void()> action, bool autoClose) {
  EndEpisodeView* view = instance();
  if (!view) return;
  view->action = std::move(action);
  view->autoClose = autoClose;
  view->Open();
}

void EndEpisodeView::Hide() {
  if (EndEpisodeView* view = instance()) view->Close();
}

void EndEpisodeView::Register() { AndroidEscapeManager::Instance()->Register(ButtonHandler(this)); }

void EndEpisodeView::Unregister() {
  // With no manager there is nothing to take the handler back from.
  if (AndroidEscapeManager* manager = AndroidEscapeManager::Existing()) manager->Unregister(ButtonHandler(this));
}

}  // namespace Lanternfall::UI
