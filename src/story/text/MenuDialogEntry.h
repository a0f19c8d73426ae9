#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/events/UIEvent.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Framework {

class MenuDialog;
class Node;

// One option button of the choice menu.
class MenuDialogEntry : public engine::Component {
 public:
  static constexpr float kConfirmSeconds = 0.3f;

  MenuDialogEntry() = default;
  MenuDialogEntry(const MenuDialogEntry& other);

  engine::Handle<MenuDialog> m_MenuDialog;
  engine::Handle<Node> m_TargetNode;
  // When unset, the first label and the first image among the button's children.
  engine::Handle<engine::Label> m_Text;
  engine::Handle<engine::Image> m_Background;
  // Raised when the pick is confirmed.
  engine::UIEvent<> m_OnValidated;

  bool isTextOverriden() const { return m_IsTextOverriden; }
  // Whether the last confirmed pick was let through by its check.
  bool lastPickPassed() const { return m_LastPickPassed; }
  void SetLastPickPassed(bool passed) { m_LastPickPassed = passed; }

  // Sets the text (name tags replaced) unless it is overridden, and the target.
  void Show(const std::string& text, Node* target, float selectDuration);
  void SetVisibility(bool visible);
  // Shows the text, name tags replaced, until the button is disabled.
  void SetOverrideText(const std::string& text);
  // The button's tap: the confirmation.
  void Click();
  void FindParts();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Routine ShowStep();
  engine::Routine Confirm();

  bool m_IsTextOverriden = false;
  bool m_LastPickPassed = false;
  bool m_Confirming = false;
};

}  // namespace Framework
