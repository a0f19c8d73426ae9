#pragma once

namespace Framework {

// The scene layers the stage uses by name: "Character" (what the stage camera
// draws), "RenderTexture" (a character being rendered off screen) and
// "Background". A name the game has not given a layer yet takes the first
// unnamed layer from 8 up, so the stage works in any scene.
class StageLayers {
 public:
  static int Character();
  static int RenderTexture();
  static int Background();
};

}  // namespace Framework
