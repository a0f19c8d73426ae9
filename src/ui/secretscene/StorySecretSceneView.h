#pragma once
#include "story/services/ISecretSceneView.h"

namespace Lanternfall::UI {

// The story's secret-scene choice: the SecretSceneView copy in use. Without
// a prototype in the scene the error is logged and the choice waits.
class StorySecretSceneView : public Framework::ISecretSceneView {
 public:
  void Show(bool isSuccess, std::function<void()> leftAction, std::function<void()> rightAction) override;
  // A copy that is not shown yet (a resumed story's) is shown first, so that
  // its hide runs and the copy goes; 0 when there is no view.
  float Hide(bool isMainStory) override;
  // Shows the copy in use again; never makes one.
  void Activate() override;
};

}  // namespace Lanternfall::UI
