#pragma once
#include <functional>

namespace Framework {

// The secret-scene choice view of affinity checks.
class ISecretSceneView {
 public:
  virtual ~ISecretSceneView() = default;
  // Left: the main story; right: the secret-scene branch.
  virtual void Show(bool isSuccess, std::function<void()> leftAction, std::function<void()> rightAction) = 0;
  // Starts the hide animation; answers its duration in seconds for the caller to wait.
  virtual float Hide(bool isMainStory) = 0;
  // Activates the view's object, as a resumed secret-scene choice needs.
  virtual void Activate() = 0;
};

}  // namespace Framework
