#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
}

namespace Lanternfall::UI {

class UIEventTrigger;

class UIAlertView;
class UIConfirmView;
class UICustomAlertView;
class UICustomConfirmView;
class UIEnergyAlertView;
class UIEventTrigger;
class EndEpisodeView;
class UILoadingView;
class UIPopUp;
class UIWaittingView;

// Builds each view's object tree from code, with the names its content
// template carries: the shared dialogs are root canvases named after their
// view, a "Blocker" over the whole screen and a "Panel" with the parts. The
// trigger's Open entry activates the view's object and its Close entry
// deactivates it. A shared dialog that finds an instance already there hides
// and goes away at the end of the frame, as one placed in a scene would.
class DialogTemplates {
 public:
  // "UIAlertView": "Panel/Content", "Panel/Button" (label "Panel/Button/Text").
  static UIAlertView* BuildAlertView();
  // "UIConfirmView": "Panel/Content", "Panel/LeftButton", "Panel/RightButton" (each with "Text").
  static UIConfirmView* BuildConfirmView();
  // "UIEnergyAlertView": "Panel/Title", "Panel/Content", "Panel/Energy", "Panel/Button" (with "Text").
  static UIEnergyAlertView* BuildEnergyAlertView();
  // "EndEpisodeView": "Panel/Title", "Panel/Content", "Panel/Button" (with "Text").
  static EndEpisodeView* BuildEndEpisodeView();
  // "UILoadingView" and "UIWaittingView": the "Blocker" and a "Panel/Text" label.
  static UILoadingView* BuildLoadingView();
  static UIWaittingView* BuildWaittingView();

  // A screen's own dialogs, inactive under parent: "<name>/Content",
  // "<name>/Button" or "<name>/LeftButton" and "<name>/RightButton".
  static UICustomAlertView* BuildCustomAlertView(const std::string& name, engine::Transform* parent);
  static UICustomConfirmView* BuildCustomConfirmView(const std::string& name, engine::Transform* parent);
  // A popup, inactive under parent: "<name>/Content" and "<name>/CloseButton",
  // which runs its callback and deactivates it. Without open events it is
  // simply activated.
  static UIPopUp* BuildPopUp(const std::string& name, engine::Transform* parent);

  // A trigger on object whose Open entry activates it and whose Close entry deactivates it.
  static UIEventTrigger* ShowHideTrigger(engine::GameObject* object);
};

}  // namespace Lanternfall::UI
