#pragma once

#include <string>

#include "engine/core/Vector2.h"

namespace engine {
class GameObject;
class Label;
class Transform;
}

namespace Lanternfall::UI {

class EpisodeLoadingView;
class LogoPlayer;
class MenuView;
class PauseView;

// Builds the story overlays, the episode loading screen and the logo from
// code, with the names their content would carry. The overlays are the
// built-in templates "PauseCanvas" and "MenuCanvas"; the loading screen is
// the content of the scene "EpisodeLoadScreen".
class ScreenTemplates {
 public:
  // "PauseCanvas (template)", inactive: "MenuButton" in the upper right corner.
  static PauseView* BuildPauseCanvas();
  // "MenuCanvas (template)", inactive: "Blocker" (taps close the menu) and
  // "Panel" with "HomeButton" and "CloseButton"; the panel's animator shows
  // on opening and has the "Hide" trigger and clip.
  static MenuView* BuildMenuCanvas();
  // "EpisodeLoadingCanvas": "TapArea" (the view's button) with "Title",
  // "Season", "Episode", "Progress/Text", "Progress/Slider" and "Completed".
  // The view wakes once the tree is whole.
  static EpisodeLoadingView* BuildEpisodeLoadScreen();
  // "Logo": the stand-in clip "Logo/Video" with the title under it and the
  // cover "Logo/Cover" that fades in when the logo ends. Under parent, or a
  // root canvas of its own without one.
  static LogoPlayer* BuildLogo(engine::Transform* parent = nullptr);

  // An inactive root canvas of the screens' scaling: nothing below it wakes
  // while it is being built (or while it is a template).
  static engine::GameObject* InactiveCanvas(const std::string& name, int sortingOrder);

  // A centred label in the screens' light text colour at its place in the
  // parent; it takes no taps.
  static engine::Label* ScreenLabel(const std::string& name, engine::Transform* parent, const std::string& text,
                                    engine::Vector2 size, engine::Vector2 at, int fontSize = 28);
};

}  // namespace Lanternfall::UI
