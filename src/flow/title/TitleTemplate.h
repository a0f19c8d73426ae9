#pragma once

namespace Lanternfall {

class GameOpening;

// The title scene's content from code: an event system and the canvas
// "GameOpeningCanvas" with "TapArea" (the tap target), and over it "Title",
// "Loading", "LoadingBar" and "Hint". The view wakes once the tree is whole.
class TitleTemplate {
 public:
  static GameOpening* Build();
};

}  // namespace Lanternfall
