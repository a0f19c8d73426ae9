#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/events/UIEvent.h"

namespace Framework {

class MenuDialogEntry;
class Node;

// The choice menu: a fixed set of option buttons laid out in its template.
// A choice fills one button per option; the tapped one confirms the pick,
// reports it, starts the chosen node and closes the menu.
class MenuDialog : public engine::Component {
 public:
  static constexpr const char* kTemplateName = "MenuDialog";
  // The choice's pick callback: true when the check let the pick through and
  // the chosen node may start (not out of energy, not refused).
  using OnChosen = std::function<bool(int index)>;

  MenuDialog() = default;
  MenuDialog(const MenuDialog& other);

  static MenuDialog* activeMenuDialog() { return s_active.Get(); }
  // The menu every later choice uses, until it is destroyed.
  static void SetActiveMenuDialog(MenuDialog* menu) { s_active = menu; }
  // The active menu; else an active one in the loaded scenes; else a copy
  // of the built-in template, inactive. Null, after the error alert, when
  // the template is missing.
  static MenuDialog* GetMenuDialog();

  // Fills the first free button; null when every button is in use.
  MenuDialogEntry* AddOption(const std::string& text, Node* targetNode, int index, OnChosen onChosen,
                             float selectDuration);
  void Clear();
  void Disable();
  // Replaces the option texts on display: split at ';', one part for every
  // button, else part j for button j.
  void SetOverrideText(const std::string& text);

  engine::UIEvent<>& onChoiceMade() { return m_OnChoiceMade; }
  const std::vector<engine::Handle<MenuDialogEntry>>& entries() const { return m_Entries; }

  // Collects the buttons and clears them, once.
  void Initialize();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<MenuDialog> s_active;

  std::vector<engine::Handle<MenuDialogEntry>> m_Entries;
  // "OnChoiceMade"
  engine::UIEvent<> m_OnChoiceMade;
  bool m_Initialized = false;
};

}  // namespace Framework
