/*
 * Keeps one shared choice menu and hands out its fixed set of buttons. A lookup finds or builds
 * the menu, Initialize collects the buttons once, and each option then claims a button by
 * activating it, so the active state is the record of which buttons are taken. A confirmed pick
 * travels from the button's event to the option's callback and then to the menu's own event.
 * Clearing deactivates the buttons and drops their listeners, ready for the next choice.
 */
#include "story/text/MenuDialog.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "story/text/DialogBoxTemplates.h"
#include "story/text/MenuDialogEntry.h"

namespace Framework {

// The button list and the initialized flag are not copied, so a copy collects its own buttons.
MenuDialog::MenuDialog(const MenuDialog& other) : engine::Component(other), m_OnChoiceMade(other.m_OnChoiceMade) {}

void MenuDialog::RemapReferences(const engine::CloneMap& map) {
  for (auto& entry : m_Entries) map.Remap(entry);
  m_OnChoiceMade.Remap(map);
}

MenuDialog* MenuDialog::GetMenuDialog() {
  if (s_active) return s_active.Get();
  if (MenuDialog* found = engine::Object::FindObjectOfType<MenuDialog>()) {
    s_active = found;
    return found;
  }
  MenuDialog* menu = DialogBoxTemplates::InstantiateBox<MenuDialog>(kTemplateName);
  // Made here, so its first activation does not hide it again.
  if (menu) menu->Initialize();
  s_active = menu;
  return menu;
}

void MenuDialog::Initialize() {
  if (m_Initialized) return;
  m_Initialized = true;
  m_Entries.clear();
  for (int i = 0; i < transform()->childCount(); ++i) {
    engine::GameObject* child = transform()->GetChild(i)->gameObject();
    // Children switched off before this pass are left out for good, so it has to run before Clear
    // switches the buttons off.
    if (!child->activeSelf()) continue;
    for (MenuDialogEntry* entry : child->GetComponentsInChildren<MenuDialogEntry>(true)) m_Entries.push_back(entry);
  }
  Clear();
}

void MenuDialog::Awake() {
  if (!s_active) s_active = this;
  if (m_Initialized) return;
  // A menu placed in a scene starts hidden.
  Initialize();
  gameObject()->SetActive(false);
}

void MenuDialog::OnEnable() { engine::Canvas::ForceUpdateCanvases(); }

void MenuDialog::OnDestroy() {
  if (s_active.Get() == this) s_active = nullptr;
}

MenuDialogEntry* MenuDialog::AddOption(const std::string& text, Node* targetNode, int index, OnChosen onChosen,
                                       float selectDuration) {
  MenuDialogEntry* free = nullptr;
  for (auto& handle : m_Entries) {
    if (handle && !handle->gameObject()->activeSelf()) {
      free = handle.Get();
      break;
    }
  }
  if (!free) return nullptr;
  free->gameObject()->SetActive(true);
  free->Show(text, targetNode, selectDuration);
  // Handles instead of pointers, because the callback may destroy the menu or the button before
  // the lines after it run.
  engine::Handle<MenuDialog> self(this);
  engine::Handle<MenuDialogEntry> entry(free);
  free->m_OnValidated.AddListener([self, entry, index, onChosen] {
    const bool passed = onChosen ? onChosen(index) : true;
    if (entry) entry->SetLastPickPassed(passed);
    if (self) self->m_OnChoiceMade.Invoke();
  });
  return free;
}

void MenuDialog::Clear() {
  for (auto& handle : m_Entries) {
    if (!handle) continue;
    handle->m_OnValidated.RemoveAllListeners();
    handle->FindParts();
    handle->gameObject()->SetActive(false);
  }
}

void MenuDialog::Disable() {
  Clear();
  gameObject()->SetActive(false);
}

void MenuDialog::SetOverrideText(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // "Yes;No" gives two parts, for buttons 0 and 1, and later buttons keep their text. Without ';'
  // there is a single part, which goes to all buttons.
  while (true) {
    const size_t cut = text.find(';', start);
    parts.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  for (size_t j = 0; j < m_Entries.size(); ++j) {
    if (!m_Entries[j]) continue;
    if (parts.size() == 1) {
      m_Entries[j]->SetOverrideText(parts[0]);
    } else if (j < parts.size()) {
      m_Entries[j]->SetOverrideText(parts[j]);
    }
  }
}

}  // namespace Framework
