#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/graphics/Image.h"
#include "localization/manager/LocalizableString.h"

namespace engine {
class GameObject;
}

namespace Lanternfall::UI {
class ScreenArea;
}

namespace Vantorel::Social {

// The screenshot-share button: shares the screen with the player's link as a
// QR code, and fades to targtAlpha while the screen is not tapped.
class ScreenShot : public engine::Component {
 public:
  Framework::LocalizableString shareTitle;
  // {0} the link and a blank, {1} the own referral code.
  Framework::LocalizableString shareContent;
  std::vector<engine::Handle<engine::GameObject>> hideList;
  engine::Handle<engine::Image> image;
  float waittingTime = 3.0f;
  float lerpTime = 0.5f;
  float normalAlpha = 1.0f;
  float targtAlpha = 0.3f;

  // The button's action.
  void ShareScreen();
  // Any tap on the screen.
  void OnClick();

  const std::vector<engine::Handle<engine::GameObject>>& hidedList() const { return hidedList_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ShareRoutine();
  engine::Routine WaittingToTarget();
  engine::Routine LerpTo(float target);
  void StopRoutines();

  engine::Handle<Lanternfall::UI::ScreenArea> screenArea_;
  engine::RoutineHandle lerp_;
  engine::RoutineHandle waitting_;
  std::vector<engine::Handle<engine::GameObject>> hidedList_;
};

}  // namespace Vantorel::Social
