#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/events/UIEvent.h"

namespace Lanternfall::UI {

// A named popup that the story opens. Its close callback runs exactly once per
// opening, at the first of: a close button, the timed close, deactivation.
class UIPopUp : public engine::Component {
 public:
  // An event with one text argument: the opening's parameter.
  using UIPopUpEvent = engine::UIEvent<std::string>;

  // Keeps the callback (dropping an unused earlier one). Without scene-bound
  // open events the object is simply activated; otherwise OpenEvent runs,
  // then every scene-bound listener of OpenEventParam gets the parameter.
  void Open(const std::string& param, std::function<void()> callBack);
  void Close();
  void CallBack() { Close(); }
  // Closes after that many seconds of game time.
  void Close(float time);

  void RemapReferences(const engine::CloneMap& map) override {
    OpenEvent.Remap(map);
    OpenEventParam.Remap(map);
  }

  // The popup class this one is meant for; no code reads it.
  std::string prototype = "PopUp";
  engine::UIEvent<> OpenEvent;
  UIPopUpEvent OpenEventParam;

 protected:
  void OnDisable() override;

 private:
  engine::Routine CloseLater(float time);

  std::function<void()> m_callBack;
};

}  // namespace Lanternfall::UI
