/*
 * Shows one option and carries out its confirmation after a tap. Show writes the text and the
 * target into a button the menu has activated; Click starts a coroutine that blocks input, waits,
 * closes both dialogue boxes and raises the validated event. The listener reports back through
 * SetLastPickPassed whether the target may start. Closing the menu then frees this button, and
 * input is given back last.
 */
#include "story/text/MenuDialogEntry.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/events/InputSwitch.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Label.h"
#include "story/graph/Node.h"
#include "story/text/MenuDialog.h"
#include "story/text/NameTags.h"
#include "story/text/NarrativeDialog.h"
#include "story/text/SayDialog.h"

namespace Framework {

// The target node and the state flags are not copied; a copy receives its target from Show.
MenuDialogEntry::MenuDialogEntry(const MenuDialogEntry& other)
    : engine::Component(other),
      m_MenuDialog(other.m_MenuDialog),
      m_Text(other.m_Text),
      m_Background(other.m_Background),
      m_OnValidated(other.m_OnValidated) {}

void MenuDialogEntry::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_MenuDialog);
  map.Remap(m_TargetNode);
  map.Remap(m_Text);
  map.Remap(m_Background);
  m_OnValidated.Remap(map);
}

void MenuDialogEntry::Awake() {
  if (!m_MenuDialog) {
    for (engine::Transform* t = transform(); t; t = t->parent()) {
      if (MenuDialog* menu = t->gameObject()->GetComponent<MenuDialog>()) {
        m_MenuDialog = menu;
        break;
      }
    }
  }
  FindParts();
}

void MenuDialogEntry::FindParts() {
  if (!m_Text) m_Text = gameObject()->GetComponentInChildren<engine::Label>(true);
  if (!m_Background) m_Background = gameObject()->GetComponentInChildren<engine::Image>(true);
}

void MenuDialogEntry::OnDisable() { m_IsTextOverriden = false; }

void MenuDialogEntry::Show(const std::string& text, Node* target, float selectDuration) {
  (void)selectDuration;
  FindParts();
  // The menu also overrides buttons that are still inactive, so an override set before the option
  // arrives must win here.
  if (!m_IsTextOverriden && m_Text) m_Text->SetText(NameTags::Replace(text));
  m_TargetNode = target;
  StartRoutine(ShowStep());
}

engine::Routine MenuDialogEntry::ShowStep() {
  SetVisibility(true);
  co_await engine::NextFrame{};
}

void MenuDialogEntry::SetVisibility(bool visible) {
  if (m_Background) m_Background->SetEnabled(visible);
  if (m_Text) m_Text->SetEnabled(visible);
}

void MenuDialogEntry::SetOverrideText(const std::string& text) {
  FindParts();
  if (m_Text) m_Text->SetText(NameTags::Replace(text));
  m_IsTextOverriden = true;
}

void MenuDialogEntry::Click() {
  // One confirmation per pick: a second tap during the delay changes nothing.
  if (m_Confirming) return;
  StartRoutine(Confirm());
}

engine::Routine MenuDialogEntry::Confirm() {
  m_Confirming = true;
  engine::InputSwitch::DisableInput();
  // Nothing suspends after this wait, so everything from closing the boxes to giving input back
  // runs in one step. Another wait further down would let other code see a half-closed menu.
  co_await engine::WaitForSeconds(kConfirmSeconds);
  if (SayDialog* say = SayDialog::GetSayDialog()) say->gameObject()->SetActive(false);
  if (NarrativeDialog* narrative = NarrativeDialog::GetNarrativeDialog()) narrative->gameObject()->SetActive(false);
  Node* target = m_TargetNode.Get();
  // Cleared first, so the target starts only when a listener of this very pick reports a pass;
  // with no listener it stays false.
  m_LastPickPassed = false;
  m_OnValidated.Invoke();
  // Out of energy the choice runs again; a refused pick reloads the game.
  if (target && m_LastPickPassed) {
    target->Execute();
    SetVisibility(false);
  }
  m_Confirming = false;
  if (MenuDialog* menu = m_MenuDialog.Get()) menu->Disable();
  engine::InputSwitch::EnableInput();
  // Undoes the hiding done for a started target, so the button's graphics are on for its next use.
  SetVisibility(true);
}

}  // namespace Framework
