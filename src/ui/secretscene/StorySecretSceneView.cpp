/*
 * Forwards the story's calls to the choice view. Show and Hide go through a helper that turns the
 * exception for a missing prototype into a log line and a null they test, while Activate looks
 * just at the copy in use.
 */
#include "ui/secretscene/StorySecretSceneView.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "ui/secretscene/SecretSceneView.h"

namespace Lanternfall::UI {

namespace {

SecretSceneView* ViewOrLog() {
  try {
    return SecretSceneView::GetView();
  } catch (const std::runtime_error& e) {
    engine::Log::Error(e.what());
    return nullptr;
  }
}

}  // namespace

void StorySecretSceneView::Show(bool isSuccess, std::function<void()> leftAction, std::function<void()> rightAction) {
  if (SecretSceneView* view = ViewOrLog()) view->Show(isSuccess, std::move(leftAction), std::move(rightAction));
}

float StorySecretSceneView::Hide(bool isMainStory) {
  SecretSceneView* view = ViewOrLog();
  if (!view) return 0;
  // A hidden copy could run no hide and would never go.
  if (!view->gameObject()->activeInHierarchy()) view->gameObject()->SetActive(true);
  // With no copy in use the lookup above has made one, so a hide without a show still plays on a
  // fresh copy.
  return view->Hide(isMainStory);
}

void StorySecretSceneView::Activate() {
  if (SecretSceneView* view = SecretSceneView::activeView()) view->gameObject()->SetActive(true);
}

}  // namespace Lanternfall::UI
