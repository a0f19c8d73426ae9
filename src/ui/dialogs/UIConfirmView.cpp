#include "ui/dialogs/UIConfirmView.h"

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/routine/MainThread.h"
#include "foundation/util/singletons/TypeNames.h"
#include "ui/backkey/AndroidEscapeManager.h"
#include "ui/core/SharedDialog.h"

namespace Lanternfall::UI {

namespace {

constexpr double kOpenNextDelaySeconds = 0.001;

EscapeHandler HideHandler() {
  return EscapeHandler::Static(&UIConfirmView::Hide, Framework::Utils::TypeNames::FullName<UIConfirmView>(), "Hide");
}

}  // namespace

void UIConfirmView::Awake() { SharedDialog::TakePlace(instance_, this); }

void UIConfirmView::Show(const NullableText& content, engine::TextAnchor contentAnchor, const NullableText& leftText,
                         std::function<void()> leftAction, const NullableText& rightText,
                         std::function<void()> rightAction, Options options) {
  UIConfirmView* view = instance();
  if (!view) return;
  auto request = std::make_shared<Data>(
      Data{content, contentAnchor, leftText, std::move(leftAction), rightText, std::move(rightAction), options});
  // A hide under way comes first: the view is still up and nothing is shown
  // in it, but a request shown now would vanish with it.
  if (view->waittingClose) {
    view->waittingStack.push_back(std::move(request));
    return;
  }
  if (!view->current) {
    view->ShowData(request);
    return;
  }
  if (Has(view->current->options, Options::CannotOverride)) {
    engine::Log::Warning("Current Confirm " + view->current->content.value_or("") + "  cannot override");
    return;
  }
  if (Has(view->current->options, Options::Keep)) view->waittingStack.push_back(view->current);
  view->waittingStack.push_back(std::move(request));
  Hide();
}

void UIConfirmView::ShowData(const std::shared_ptr<Data>& data) {
  current = data;
  leftAction = data->leftAction;
  rightAction = data->rightAction;
  autoClose = Has(data->options, Options::AutoClose);
  SetTexts(data->content, data->leftText, data->rightText, defaultLeftText, defaultRightText);
  if (engine::Label* label = contentLabel.Get()) label->SetAlignment(data->contentAnchor);
  Open();
}

void UIConfirmView::Hide() {
  UIConfirmView* view = instance();
  if (!view) return;
  const bool active = view->gameObject()->activeInHierarchy();
  // Nothing shown and nothing to put away: a waiting flag set now would never
  // clear, and every later request would wait behind it.
  if (!view->current && !active) return;
  view->current.reset();
  if (active) {
    view->waittingClose = true;
    view->Close();
    return;
  }
  // Shown without ever being active: no deactivation will come to move on.
  view->Close();
  view->MoveOn();
}

void UIConfirmView::Register() { AndroidEscapeManager::Instance()->Register(HideHandler()); }

void UIConfirmView::Unregister() {
  if (AndroidEscapeManager* manager = AndroidEscapeManager::Existing()) manager->Unregister(HideHandler());
}

void UIConfirmView::OnDisable() {
  if (!waittingClose || !AppRunning()) return;
  waittingClose = false;
  MoveOn();
}

void UIConfirmView::MoveOn() {
  if (waittingStack.empty()) return;
  std::shared_ptr<Data> next = waittingStack.back();
  waittingStack.pop_back();
  OpenNext(std::move(next));
}

void UIConfirmView::OpenNext(std::shared_ptr<Data> data) {
  engine::Handle<UIConfirmView> self(this);
  engine::MainThread::Post(
      [self, data = std::move(data)] {
        UIConfirmView* view = self.Get();
        if (!view) return;
        // A request shown during the hand-over is the newer one: this one waits behind it.
        if (view->current) {
          view->waittingStack.push_back(data);
          return;
        }
        view->ShowData(data);
      },
      kOpenNextDelaySeconds);
}

}  // namespace Lanternfall::UI
