#pragma once

namespace engine {
class GameObject;
}

namespace Lanternfall::UI {

class AlbumView;
class SecretSceneView;

// Builds the secret-scene choice and the album's playback from code, with
// the names their content would carry:
//
//   SecretSceneCanvas                  canvas over the story's boxes
//     SecretSceneView                  the view (the prototype), animator "Hide"
//       Background                     dark backdrop, animator "Hide"
//       TipButton/Tips                 full-screen tip button and the tip text
//       SuccessConfirm, FailureConfirm the choice confirms (custom confirm views)
//
//   AlbumView                          the built-in template "AlbumView"
//     Scene/Sprite                     the secret scene's background
class SecretSceneTemplates {
 public:
  static constexpr float kShowSeconds = 0.5f;
  static constexpr float kHideSeconds = 0.5f;

  // In the active scene; the view wakes at once and, as the first one, is the
  // hidden prototype.
  static SecretSceneView* BuildSecretSceneCanvas();
  // The album view's template: inactive.
  static engine::GameObject* BuildAlbumView();
};

}  // namespace Lanternfall::UI
