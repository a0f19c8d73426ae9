/*
 * Builds dialogs and overlays from code: first the panel with its labels and buttons, then the
 * view, then the links from the view's fields and handlers to those parts. Full-screen ones get a
 * canvas of their own with a blocker, while the custom alert, custom confirm and pop-up are panels
 * under a parent the caller supplies and are returned inactive. Showing and hiding is mostly done
 * by a trigger component whose entries switch the view's object; the pop-up hides itself through
 * its button instead.
 */
#include "ui/templates/DialogTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "ui/core/UIEventTrigger.h"
#include "ui/dialogs/UIAlertView.h"
#include "ui/dialogs/UIConfirmView.h"
#include "ui/dialogs/UICustomAlertView.h"
#include "ui/dialogs/UICustomConfirmView.h"
#include "ui/dialogs/UIEnergyAlertView.h"
#include "ui/helpers/LocalizedLabel.h"
#include "ui/overlays/UILoadingView.h"
#include "ui/overlays/UIWaittingView.h"
#include "ui/popups/UIPopUp.h"
#include "ui/screens/EndEpisodeView.h"
#include "ui/toolkit/AdaptCanvasScaler.h"

namespace Lanternfall::UI {

namespace {

using engine::Button;
using engine::GameObject;
using engine::Label;
using engine::RectTransform;
using engine::Transform;
using engine::UIFactory;
using engine::Vector2;

// Dialogs above every screen; overlays above the dialogs.
constexpr int kDialogSortingOrder = 100;
constexpr int kOverlaySortingOrder = 200;
const Vector2 kPanelSize{600, 320};
const engine::Color kPanelColor{0.15f, 0.15f, 0.2f, 0.95f};

// A root canvas with a full-screen blocker and the panel; answers the panel.
Transform* DialogRoot(const std::string& name, int sortingOrder, GameObject*& root) {
  engine::Canvas* canvas = UIFactory::CreateCanvas(name, sortingOrder);
  AdaptCanvasScaler::AddTo(*canvas);
  // Callers need both objects: the parts go on the returned panel, the view on this root, so that
  // hiding the view takes the blocker away too.
  root = canvas->gameObject();
  // Made before the panel, so it lies behind it. The panel's buttons still get their taps, and
  // taps beside the panel stop here and do not reach the screens below.
  UIFactory::CreateStretched("Blocker", canvas->transform())->gameObject()->AddComponent<engine::EmptyGraphic>();
  return UIFactory::CreateImage("Panel", canvas->transform(), kPanelSize, kPanelColor)->transform();
}

// y is the label's centre measured from the middle of the panel, which extends 160 up and down.
// The usual content, 150 high at 50, spans -25 to 125 and stays above the buttons, whose top is at
// -70.
Label* ContentLabel(Transform* parent, const std::string& name, float y, Vector2 size = {560, 150}) {
  Label* label = UIFactory::CreateLabel(name, parent, "", size);
  label->rectTransform()->SetAnchoredPosition({0, y});
  // Light on the dark panel.
  label->SetColor({0.92f, 0.9f, 0.82f, 1.0f});
  return label;
}

Button* PlacedButton(const std::string& name, Transform* parent, Vector2 at) {
  Button* button = UIFactory::CreateButton(name, parent, "", {200, 60});
  button->rectTransform()->SetAnchoredPosition(at);
  return button;
}

Label* ButtonLabel(Button* button) { return button->gameObject()->GetComponentInChildren<Label>(true); }

// Callers name View when the handler belongs to a base class. From a UIAlertView pointer and a
// UIOneButtonView method the compiler would deduce two different types and reject the call.
template <class View>
void BindClick(Button* button, View* view, const char* methodName, void (View::*method)()) {
  button->onClick().AddPersistentListener(view, methodName, method);
}

// Carries the parts from building to wiring, because the view is attached between the two. The
// pointers own nothing.
struct TwoButtonParts {
  Label* content;
  Button* left;
  Button* right;
};

TwoButtonParts TwoButtonPanel(Transform* panel) {
  // A braced list is evaluated from left to right, so the children are created in this order. The
  // buttons are 200 wide at -130 and 130, which leaves a gap of 60 between them.
  return {ContentLabel(panel, "Content", 50), PlacedButton("LeftButton", panel, {-130, -100}),
          PlacedButton("RightButton", panel, {130, -100})};
}

// Takes the shared base class, so the plain and the custom confirm are wired by the same code.
void WireTwoButtons(UITwoButtonView* view, const TwoButtonParts& parts) {
  view->contentLabel = parts.content;
  view->leftTextLabel = ButtonLabel(parts.left);
  view->rightTextLabel = ButtonLabel(parts.right);
  BindClick<UITwoButtonView>(parts.left, view, "OnLeftButtonClicked", &UITwoButtonView::OnLeftButtonClicked);
  BindClick<UITwoButtonView>(parts.right, view, "OnRightButtonClicked", &UITwoButtonView::OnRightButtonClicked);
}

// The view goes on last, so its wake finds the whole tree.
template <class View>
View* AttachView(GameObject* object) {
  UIEventTrigger* trigger = DialogTemplates::ShowHideTrigger(object);
  View* view = object->AddComponent<View>();
  // On an active object the wake has already run inside AddComponent, so a view's Awake must not
  // count on the trigger, nor on the labels its builder assigns afterwards.
  view->trigger = trigger;
  return view;
}

}  // namespace

UIAlertView* DialogTemplates::BuildAlertView() {
  GameObject* root = nullptr;
  Transform* panel = DialogRoot("UIAlertView", kDialogSortingOrder, root);
  Label* content = ContentLabel(panel, "Content", 50);
  Button* button = PlacedButton("Button", panel, {0, -100});
  auto* view = AttachView<UIAlertView>(root);
  view->contentLabel = content;
  view->buttonTextLabel = ButtonLabel(button);
  BindClick<UIOneButtonView>(button, view, "OnButtonClicked", &UIOneButtonView::OnButtonClicked);
  return view;
}

UIConfirmView* DialogTemplates::BuildConfirmView() {
  GameObject* root = nullptr;
  // The nested DialogRoot call also fills root, which the next line needs.
  TwoButtonParts parts = TwoButtonPanel(DialogRoot("UIConfirmView", kDialogSortingOrder, root));
  auto* view = AttachView<UIConfirmView>(root);
  WireTwoButtons(view, parts);
  return view;
}

UIEnergyAlertView* DialogTemplates::BuildEnergyAlertView() {
  GameObject* root = nullptr;
  Transform* panel = DialogRoot("UIEnergyAlertView", kDialogSortingOrder, root);
  // The content is only 100 high here so that three labels fit: the title takes 105 to 145, the
  // content 0 to 100 and the energy -40 to 0, above the button's top at -70.
  Label* title = ContentLabel(panel, "Title", 125, {560, 40});
  Label* content = ContentLabel(panel, "Content", 50, {560, 100});
  Label* energy = ContentLabel(panel, "Energy", -20, {200, 40});
  Button* button = PlacedButton("Button", panel, {0, -100});
  auto* view = AttachView<UIEnergyAlertView>(root);
  view->titleLabel = title;
  view->contentLabel = content;
  view->energyLabel = energy;
  view->buttonTextLabel = ButtonLabel(button);
  BindClick<UIOneButtonView>(button, view, "OnButtonClicked", &UIOneButtonView::OnButtonClicked);
  return view;
}

EndEpisodeView* DialogTemplates::BuildEndEpisodeView() {
  GameObject* root = nullptr;
  Transform* panel = DialogRoot("EndEpisodeView", kDialogSortingOrder, root);
  Label* title = ContentLabel(panel, "Title", 110, {560, 50});
  title->SetAlignment(engine::TextAnchor::MiddleCenter);
  title->SetFontSize(34);
  // The wording is fixed, so the labels are filled by id and the view is given no handles to them,
  // unlike the alert's.
  LocalizedLabel::Attach(title, Framework::LocalizableString("END_EPISODE_TITLE"));
  Label* content = ContentLabel(panel, "Content", 30, {560, 100});
  content->SetAlignment(engine::TextAnchor::MiddleCenter);
  LocalizedLabel::Attach(content, Framework::LocalizableString("END_EPISODE_CONTENT"));
  Button* button = PlacedButton("Button", panel, {0, -100});
  LocalizedLabel::Attach(ButtonLabel(button), Framework::LocalizableString("END_EPISODE_BUTTON"));
  auto* view = AttachView<EndEpisodeView>(root);
  BindClick<UIOneButtonView>(button, view, "OnButtonClicked", &UIOneButtonView::OnButtonClicked);
  return view;
}

UILoadingView* DialogTemplates::BuildLoadingView() {
  GameObject* root = nullptr;
  Transform* panel = DialogRoot("UILoadingView", kOverlaySortingOrder, root);
  // The panel has no button, so closing the overlay is left to code; the same goes for the waiting
  // view.
  ContentLabel(panel, "Text", 0, {560, 40})->SetText("Loading...");
  return AttachView<UILoadingView>(root);
}

UIWaittingView* DialogTemplates::BuildWaittingView() {
  GameObject* root = nullptr;
  Transform* panel = DialogRoot("UIWaittingView", kOverlaySortingOrder, root);
  ContentLabel(panel, "Text", 0, {560, 40})->SetText("...");
  return AttachView<UIWaittingView>(root);
}

// Makes no canvas and no blocker: the drawing order, and what happens to taps beside the panel,
// depend on the parent.
UICustomAlertView* DialogTemplates::BuildCustomAlertView(const std::string& name, Transform* parent) {
  auto* image = UIFactory::CreateImage(name, parent, kPanelSize, kPanelColor);
  Label* content = ContentLabel(image->transform(), "Content", 50);
  Button* button = PlacedButton("Button", image->transform(), {0, -100});
  auto* view = AttachView<UICustomAlertView>(image->gameObject());
  view->contentLabel = content;
  view->buttonLabel = ButtonLabel(button);
  BindClick<UIOneButtonView>(button, view, "OnButtonClicked", &UIOneButtonView::OnButtonClicked);
  // Switched off once everything is joined up; the trigger's Open entry turns this same object on
  // again.
  image->gameObject()->SetActive(false);
  return view;
}

UICustomConfirmView* DialogTemplates::BuildCustomConfirmView(const std::string& name, Transform* parent) {
  auto* image = UIFactory::CreateImage(name, parent, kPanelSize, kPanelColor);
  TwoButtonParts parts = TwoButtonPanel(image->transform());
  auto* view = AttachView<UICustomConfirmView>(image->gameObject());
  WireTwoButtons(view, parts);
  image->gameObject()->SetActive(false);
  return view;
}

UIPopUp* DialogTemplates::BuildPopUp(const std::string& name, Transform* parent) {
  auto* image = UIFactory::CreateImage(name, parent, kPanelSize, kPanelColor);
  ContentLabel(image->transform(), "Content", 50);
  Button* close = PlacedButton("CloseButton", image->transform(), {0, -100});
  ButtonLabel(close)->SetText("OK");
  auto* popUp = image->gameObject()->AddComponent<UIPopUp>();
  BindClick<UIPopUp>(close, popUp, "CallBack", &UIPopUp::CallBack);
  // The pop-up has no trigger, so the button hides it with a second listener, added after the one
  // that runs CallBack.
  close->onClick().AddPersistentListener(image->gameObject(), "SetActive", &GameObject::SetActive, false);
  image->gameObject()->SetActive(false);
  return popUp;
}

// Each entry carries its fixed argument, true for Open and false for Close, so a view needs no
// code of its own to appear or vanish. Callers can add more entries to the returned trigger, as
// the album does for its opening animation.
UIEventTrigger* DialogTemplates::ShowHideTrigger(GameObject* object) {
  UIEventTrigger* trigger = object->AddComponent<UIEventTrigger>();
  trigger->AddEntry(UIEventTriggerType::Open)
      .AddPersistentListener(object, "SetActive", &GameObject::SetActive, true);
  trigger->AddEntry(UIEventTriggerType::Close)
      .AddPersistentListener(object, "SetActive", &GameObject::SetActive, false);
  return trigger;
}

}  // namespace Lanternfall::UI
