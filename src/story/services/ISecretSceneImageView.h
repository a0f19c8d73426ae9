#pragma once
#include <string>

namespace Framework {

// The secret-scene picture view with its share button.
class ISecretSceneImageView {
 public:
  virtual ~ISecretSceneImageView() = default;
  // Opens it on the loaded secret scene of that name; it stays open until the player closes it.
  virtual void ShowForSharing(const std::string& secretSceneName) = 0;
};

}  // namespace Framework
