#pragma once
#include <string>

#include "story/services/ISecretSceneImageView.h"

namespace Lanternfall::UI {

// The story's share command opens the secret-scene picture view on the
// loaded scene of that name; a view is made from the built-in template when
// the scene holds none.
class StorySecretSceneImageView : public Framework::ISecretSceneImageView {
 public:
  void ShowForSharing(const std::string& secretSceneName) override;
};

}  // namespace Lanternfall::UI
