#pragma once

namespace engine {
class GameObject;
}

namespace Lanternfall::UI {

class UIAlbumView;

// Builds the album screen and the secret-scene picture view from code, with
// the names their content would carry:
//
//   UIAlbumCanvas
//     UIAlbumView                    the screen (hidden until opened), animator "Open"
//       Background, Title
//       Carousel                     drags; the carousel and its scroll controller
//         Cells                      the photos, copied from
//         CellTemplate               Photo (button), Name, Locked/Invite|Story, Unlocked
//       Arrows/Left, Arrows/Right    the neighbours
//       ShareButton/Text, BonusTip/Text, CloseButton
//       PhotoButton                  closes the full-screen photo
//
//   UISecretSceneImageView           the picture view: Tip, ShareButton, CloseButton
class AlbumTemplates {
 public:
  static constexpr const char* kAlbumResourceName = "UIAlbumView";
  static constexpr float kOpenSeconds = 0.3f;
  // The picture shared while the current photo is locked.
  static constexpr const char* kDefaultShareId = "ss_pier_song";

  // In the active scene; the screen is hidden until it opens.
  static UIAlbumView* BuildAlbumCanvas();
  // The album's built-in template: inactive.
  static engine::GameObject* BuildAlbumTemplate();
  // The picture view's built-in template: inactive.
  static engine::GameObject* BuildSecretSceneImageView();
};

}  // namespace Lanternfall::UI
