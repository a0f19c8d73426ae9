/*
 * Assembles the name box and the timed hint in code. Each tree is switched off before its
 * components go on, so a view can wake only after its fields are filled. The say box comes ready
 * from DialogBoxTemplates and gains the name box inside its bubble, and a static initializer
 * registers that combined builder under the say dialog's template name. For the hint,
 * EnsureHintView asks HintView for a current instance first and builds a canvas only when there is
 * none.
 */
#include "ui/templates/NameTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "stage/services/BuiltinTemplates.h"
#include "story/text/DialogBoxTemplates.h"
#include "story/text/SayDialog.h"
#include "story/text/SpeechBubble.h"
#include "ui/helpers/EnableTrigger.h"
#include "ui/helpers/LocalizedLabel.h"
#include "ui/names/EnterNameView.h"
#include "ui/names/HintView.h"
#include "ui/toolkit/AdaptCanvasScaler.h"

namespace Lanternfall::UI {

namespace {

using engine::GameObject;
using engine::UIFactory;

// Over the dialogs (100), under the loading overlays (200).
constexpr int kHintSortingOrder = 150;
const engine::Color kTextColor{0.92f, 0.9f, 0.82f, 1.0f};

// The flag exists for the lambda's side effect: initializing it performs the registration during
// static initialization.
const bool kRegistered = [] {
  // The story's say box, with the name box the story's own template lacks.
  Framework::BuiltinTemplates::Register(Framework::SayDialog::kTemplateName, &NameTemplates::BuildSayDialog);
  return true;
}();

}  // namespace

// The lower row is laid out by hand. With centred pivots the field spans x -370 to 150 and the
// button 190 to 350, which leaves a gap of 40 inside the root's 860.
EnterNameView* NameTemplates::BuildEnterNameView(engine::Transform* parent) {
  engine::RectTransform* root = UIFactory::CreateRect("EnterNameView", parent, {860, 180});
  root->gameObject()->SetActive(false);
  engine::Label* hint = UIFactory::CreateLabel("Hint", root, "", {820, 50});
  hint->rectTransform()->SetAnchoredPosition({0, 55});
  hint->SetRaycastTarget(false);
  engine::InputField* field = UIFactory::CreateInputField("InputField", root, "", {520, 56});
  field->rectTransform()->SetAnchoredPosition({-110, -30});
  engine::Button* ok = UIFactory::CreateButton("OKButton", root, "", {160, 56});
  ok->rectTransform()->SetAnchoredPosition({270, -30});
  // The search has to include inactive objects, because the root above the button is already off.
  LocalizedLabel::Attach(ok->gameObject()->GetComponentInChildren<engine::Label>(true), Framework::LocalizableString("SYSTEM_OK"));
  auto* view = root->gameObject()->AddComponent<EnterNameView>();
  // The view holds the LocalizedLabel rather than the bare Label, so the prompt can be given
  // later; no id is set here.
  view->m_hint = LocalizedLabel::Attach(hint, Framework::LocalizableString());
  view->m_inputField = field;
  ok->onClick().AddPersistentListener(view, "OnClickOK", &EnterNameView::OnClickOK);
  return view;
}

// The returned view may be one that is about to go, if another was there first. EnsureHintView is
// the call that yields the view in use.
HintView* NameTemplates::BuildHintView() {
  engine::Canvas* canvas = UIFactory::CreateCanvas("HintView", kHintSortingOrder);
  GameObject* root = canvas->gameObject();
  root->SetActive(false);
  AdaptCanvasScaler::AddTo(*canvas);
  engine::Image* panel = UIFactory::CreateImage("Panel", canvas->transform(), {640, 72}, {0.1f, 0.1f, 0.14f, 0.9f});
  panel->rectTransform()->SetAnchoredPosition({0, 120});
  panel->SetRaycastTarget(false);
  engine::Label* text = UIFactory::CreateLabel("Text", panel->transform(), "", {600, 60});
  text->SetColor(kTextColor);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetRaycastTarget(false);
  // Hiding deactivates the root after 2 seconds and does not destroy it, so the same canvas can be
  // shown again. The false is bound here as the argument for SetActive.
  auto* hide = root->AddComponent<EnableTrigger>();
  hide->interval = kHintSeconds;
  hide->events.AddPersistentListener(root, "SetActive", &GameObject::SetActive, false);
  auto* view = root->AddComponent<HintView>();
  view->m_hintText = text;
  // Waking happens here, with the label and the hide trigger already in place.
  root->SetActive(true);
  return view;
}

// Asks HintView again after building instead of passing on the builder's result, so the caller
// gets the instance that the view class itself recognises.
HintView* NameTemplates::EnsureHintView() {
  if (HintView* view = HintView::GetView()) return view;
  BuildHintView();
  return HintView::GetView();
}

engine::GameObject* NameTemplates::BuildSayDialog() {
  GameObject* root = Framework::DialogBoxTemplates::BuildSayDialog();
  // Without a bubble the story's dialog is returned unchanged. The bubble keeps the box's
  // GameObject, not its EnterNameView.
  if (auto* bubble = root->GetComponentInChildren<Framework::SpeechBubble>(true))
    bubble->m_enterNameView = BuildEnterNameView(bubble->transform())->gameObject();
  return root;
}

}  // namespace Lanternfall::UI
