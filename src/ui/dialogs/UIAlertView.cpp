/*
 * Shows one alert at a time on the shared instance. Show packs its arguments into a request, which
 * is displayed at once or, while showing_ is set, queued. Close frees the place and displays the
 * oldest waiting request: with A up and B and C waiting, closing A shows B and leaves C queued.
 */
#include "ui/dialogs/UIAlertView.h"

#include <typeinfo>

#include "foundation/util/singletons/TypeNames.h"
#include "ui/backkey/AndroidEscapeManager.h"
#include "ui/core/SharedDialog.h"

namespace Lanternfall::UI {

namespace {

// Register and Unregister both build their handler here, so the two describe the same view and
// method.
EscapeHandler BackHandler(UIAlertView* view) {
  return EscapeHandler::Method(view, &UIAlertView::OnBackKey, Framework::Utils::TypeNames::FullName<UIAlertView>(),
                               "OnBackKey");
}

}  // namespace

void UIAlertView::Awake() { SharedDialog::TakePlace(instance_, this); }

void UIAlertView::Show(const NullableText& content, engine::TextAnchor contentAnchor, const NullableText& text,
                       std::function<void()> action, bool autoClose, bool backKeyRunsAction) {
  UIAlertView* view = instance();
  if (!view) return;
  Request request{content, contentAnchor, text, std::move(action), autoClose, backKeyRunsAction};
  if (view->showing_) {
    view->waiting_.push_back(std::move(request));
    return;
  }
  view->ShowRequest(std::move(request));
}

void UIAlertView::ShowRequest(Request request) {
  action = std::move(request.action);
  autoClose = request.autoClose;
  backKeyRunsAction_ = request.backKeyRunsAction;
  if (engine::Label* label = contentLabel.Get()) {
    // A none content clears the label, so the previous alert's text doesn't stay.
    label->SetText(request.content.value_or(""));
    label->SetAlignment(request.contentAnchor);
  }
  if (engine::Label* label = buttonTextLabel.Get()) label->SetText(request.text.value_or(defaultButtonText));
  // Set before Open, so an alert asked for while this one opens is queued and doesn't overwrite
  // it.
  showing_ = true;
  Open();
}

void UIAlertView::Hide() {
  if (UIAlertView* view = instance()) view->Close();
}

void UIAlertView::Close() {
  UIOneButtonView::Close();
  // Cleared only after the base close, so a Show called during that close waits its turn in the
  // queue.
  showing_ = false;
  backKeyRunsAction_ = false;
  if (waiting_.empty()) return;
  Request next = std::move(waiting_.front());
  waiting_.pop_front();
  ShowRequest(std::move(next));
}

void UIAlertView::Register() { AndroidEscapeManager::Instance()->Register(BackHandler(this)); }

void UIAlertView::Unregister() {
  if (AndroidEscapeManager* manager = AndroidEscapeManager::Existing()) manager->Unregister(BackHandler(this));
}

void UIAlertView::OnBackKey() {
  if (backKeyRunsAction_) {
    OnButtonClicked();
  } else {
    Close();
  }
}

}  // namespace Lanternfall::UI
