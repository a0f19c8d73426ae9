/*
 * Builds the say, narrative and menu boxes in code as sleeping object trees and hands out copies
 * of them by name. The builders are registered during static initialisation; InstantiateTemplate
 * fetches a template, copies it and returns the copy asleep under the plain template name. The say
 * and narrative boxes share one layout and differ in their name boxes and dialog component. A
 * template that cannot be had, or a copy that has to be discarded, ends in the same report, which
 * leads the player back to the title.
 */
#include "story/text/DialogBoxTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/device/Log.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "game/exceptions/CEC_Progression.h"
#include "game/facade/FacadeServices.h"
#include "stage/services/BuiltinTemplates.h"
#include "story/services/StoryServices.h"
#include "engine/ui/controls/Button.h"
#include "story/text/DialogInput.h"
#include "story/text/MenuDialog.h"
#include "story/text/MenuDialogEntry.h"
#include "story/text/NarrativeDialog.h"
#include "story/text/SayDialog.h"
#include "story/text/SpeechBubble.h"
#include "story/text/Writer.h"

namespace Framework {

namespace {

using engine::UIFactory;

// An inactive root canvas: the tree below it does not wake while it is a
// template. Its copies take the template's name; the template itself is
// named apart, so that a search by name finds the copy in play.
engine::GameObject* InactiveCanvas(const std::string& name, int sortingOrder) {
  engine::GameObject* root = engine::GameObject::Create(name + " (template)");
  // Put to sleep before any component is added, so that nothing wakes during the building.
  root->SetActive(false);
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  root->AddComponent<engine::GraphicRaycaster>();
  return root;
}

// The image takes no raycasts, so a tap on the bubble reaches the full-screen input graphic behind
// it.
engine::Image* BubbleImage(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
  engine::Image* image = UIFactory::CreateImage(name, parent, size);
  image->SetRaycastTarget(false);
  image->gameObject()->AddComponent<engine::Animator>();
  return image;
}

// The suffix tells the boxes apart: empty for the main one, "_M" and "_R" for those in the middle
// and on the right. Box and text are handed back through the two handles, and only the main box
// also becomes m_NameBoxBG.
void NameBox(SpeechBubble* bubble, const char* suffix, float x, engine::Handle<engine::GameObject>& box,
             engine::Handle<engine::Label>& text) {
  engine::Image* image = UIFactory::CreateImage(std::string("NameBox") + suffix, bubble->transform(), {220, 44});
  image->SetRaycastTarget(false);
  image->rectTransform()->SetAnchoredPosition({x, 110});
  engine::Label* label = UIFactory::CreateLabel(std::string("NameText") + suffix, image->transform(), "", {200, 40});
  label->SetRaycastTarget(false);
  box = image->gameObject();
  text = label;
  if (*suffix == '\0') bubble->m_NameBoxBG = image;
}

// Builds the tree that both spoken boxes share and leaves the dialog component to the caller.
// Without sideNameBoxes, the _M and _R handles of the bubble stay unset.
engine::GameObject* BuildBox(const std::string& name, bool sideNameBoxes) {
  engine::GameObject* root = InactiveCanvas(name, 10);
  engine::RectTransform* input = UIFactory::CreateStretched("DialogInput", root->transform());
  // A graphic that draws nothing but can be hit, stretched over the whole canvas, so a tap
  // anywhere finds DialogInput.
  input->gameObject()->AddComponent<engine::EmptyGraphic>();
  input->gameObject()->AddComponent<DialogInput>();

  engine::RectTransform* bubbleRect = UIFactory::CreateRect("SpeechBubble", input, {900, 220});
  bubbleRect->SetAnchoredPosition({0, -180});
  // The bubble has its own inactive flag besides the root's, so it stays hidden when a copy of the
  // root is activated, until it is activated itself.
  bubbleRect->gameObject()->SetActive(false);
  SpeechBubble* bubble = bubbleRect->gameObject()->AddComponent<SpeechBubble>();
  bubble->m_CanvasGroup = bubbleRect->gameObject()->AddComponent<engine::CanvasGroup>();
  bubble->m_SpeechBubble = BubbleImage("SpeechImage", bubbleRect, {900, 220});
  bubble->m_ThoughtBubble = BubbleImage("ThoughtBubble", bubbleRect, {900, 220});
  NameBox(bubble, "", -300, bubble->m_NameBox, bubble->m_NameText);
  if (sideNameBoxes) {
    NameBox(bubble, "_M", 0, bubble->m_NameBox_M, bubble->m_NameText_M);
    NameBox(bubble, "_R", 300, bubble->m_NameBox_R, bubble->m_NameText_R);
  }
  engine::Label* text = UIFactory::CreateLabel("Text", bubbleRect, "", {860, 180});
  text->SetRaycastTarget(false);
  bubble->m_Text = text;
  // Each line puts the text area back to these offsets: they are the
  // template's own, or a line would shrink the text to nothing.
  bubble->normalTextOffsetMin = bubble->thinkingTextOffsetMin = text->rectTransform()->offsetMin();
  bubble->normalTextOffsetMax = bubble->thinkingTextOffsetMax = text->rectTransform()->offsetMax();
  // The writer sits on the label's own object, where it finds its text target without
  // targetTextObject being set.
  bubble->m_Writer = text->gameObject()->AddComponent<Writer>();
  engine::Image* arrow = UIFactory::CreateImage("NextArrow", bubbleRect, {24, 24});
  arrow->SetRaycastTarget(false);
  arrow->rectTransform()->SetAnchoredPosition({420, -90});
  bubble->m_NextArrow = arrow;
  return root;
}

// Only names and function addresses are handed over here, so no game object is created during
// static initialisation. The constant exists for the effect of its initialiser.
const bool kRegistered = [] {
  BuiltinTemplates::Register(SayDialog::kTemplateName, &DialogBoxTemplates::BuildSayDialog);
  BuiltinTemplates::Register(NarrativeDialog::kTemplateName, &DialogBoxTemplates::BuildNarrativeDialog);
  BuiltinTemplates::Register(MenuDialog::kTemplateName, &DialogBoxTemplates::BuildMenuDialog);
  return true;
}();

}  // namespace

engine::GameObject* DialogBoxTemplates::BuildSayDialog() {
  engine::GameObject* root = BuildBox(SayDialog::kTemplateName, true);
  // The argument true includes inactive objects in the search. Both the root and the bubble are
  // asleep at this point, so a plain search would not find the bubble.
  root->AddComponent<SayDialog>()->m_SpeechBubble = root->GetComponentInChildren<SpeechBubble>(true);
  return root;
}

engine::GameObject* DialogBoxTemplates::BuildNarrativeDialog() {
  engine::GameObject* root = BuildBox(NarrativeDialog::kTemplateName, false);
  root->AddComponent<NarrativeDialog>()->m_SpeechBubble = root->GetComponentInChildren<SpeechBubble>(true);
  return root;
}

engine::GameObject* DialogBoxTemplates::BuildMenuDialog() {
  constexpr int kButtons = 4;
  // Sorting order 20 puts the menu above the spoken boxes, which use 10.
  engine::GameObject* root = InactiveCanvas(MenuDialog::kTemplateName, 20);
  for (int i = 0; i < kButtons; ++i) {
    engine::Button* button = UIFactory::CreateButton("Option" + std::to_string(i), root->transform(), "", {600, 64});
    // The buttons are centred on the canvas: y is 120, 40, -40 and -120. At a height of 64, the
    // spacing of 80 leaves 16 between neighbours.
    button->rectTransform()->SetAnchoredPosition({0, 120.0f - 80.0f * static_cast<float>(i)});
    auto* entry = button->gameObject()->AddComponent<MenuDialogEntry>();
    button->onClick().AddPersistentListener(entry, "Click", &MenuDialogEntry::Click);
  }
  root->AddComponent<MenuDialog>();
  return root;
}

// Calls the three getters for their effect alone; the story passed in plays no part.
void DialogBoxTemplates::EnsureBoxes(Story& story) {
  (void)story;
  SayDialog::GetSayDialog();
  NarrativeDialog::GetNarrativeDialog();
  MenuDialog::GetMenuDialog();
}

// Logs first, then shows the error alert with going home as its handler, or goes home directly
// when there is no alert.
void DialogBoxTemplates::ReportMissingTemplate(const std::string& templateName) {
  engine::Log::Error("The built-in template \"" + templateName + "\" is missing.");
  // Without its box the story cannot go on: back to the title.
  auto goHome = [] {
    // The lambda captures nothing and looks the flow up when it runs, so the alert may call it
    // after this function has returned. Without a flow nothing happens.
    if (auto flow = StoryServices::Current().flow) flow->GoHome(1);
  };
  if (auto alert = Lanternfall::Data::FacadeServices::Current().errorAlert) {
    alert->ErrorHandle(static_cast<int32_t>(LnF::Game::Exceptions::CEC_Progression::Default), goHome);
  } else {
    goHome();
  }
}

// Returns null when there is no template, after the failure has been reported, so a caller has to
// check but need not report again. A copy comes back inactive and is the caller's to activate.
engine::GameObject* DialogBoxTemplates::InstantiateTemplate(const std::string& templateName) {
  engine::GameObject* original = BuiltinTemplates::Get(templateName);
  if (!original) {
    ReportMissingTemplate(templateName);
    return nullptr;
  }
  engine::GameObject* copy = engine::Object::Instantiate(original);
  copy->SetActive(false);
  copy->SetName(templateName);
  return copy;
}

// For a copy that was made but cannot be used: it is destroyed and the failure handled as if the
// template were missing. The caller must not use the copy afterwards.
void DialogBoxTemplates::Discard(engine::GameObject* copy, const std::string& templateName) {
  engine::Object::Destroy(copy);
  ReportMissingTemplate(templateName);
}

}  // namespace Framework
