#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/EventPrinter.h"
#include "app/host/InputFeed.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Framework {
class MenuDialog;
class Story;
class SpeechBubble;
class StoryDialogBox;
}  // namespace Framework

namespace engine {
class Component;
}

namespace Lanternfall {
class GameOpening;
class RemoteManager;
}

namespace Lanternfall::App {

// Plays the game headless the way a player would: at the end of every frame
// it reads what the screens show (the story's say and narration boxes and
// its choice menu, the alerts) and taps through the real input at a steady
// pace, the title included. It prints the title once it takes the tap, each
// line once it is written out, each choice with the
// option it takes, each change of the player's energy, each episode as it
// starts playing and its end (once the end-of-episode view is up, or the
// next episode replaces it). The menu that
// confirms a typed name is no choice of the story: its first option (take the
// name) is tapped without a word.
class AutoPlayer {
 public:
  struct Options {
    // Used for the choices in the order they come; then option 0.
    std::vector<int> choices;
    // Frames between two taps on the same thing.
    int tapFrames = 12;
  };

  // Makes a tap at a screen point (origin lower-left); false when it cannot now.
  using Tapper = std::function<bool(engine::Vector2)>;

  // Taps through the feed: a press, and its release in the next frame.
  AutoPlayer(engine::Engine& engine, InputFeed& input, EventPrinter& printer, Options options);
  AutoPlayer(engine::Engine& engine, Tapper tapper, EventPrinter& printer, Options options);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // One look at the screens; the engine calls it at the end of each frame.
  void Observe();

  // The centre of an object's rectangle in screen pixels (origin lower-left);
  // none when it is not on a canvas.
  static std::optional<engine::Vector2> ScreenPoint(engine::GameObject* object);
  // A tap, unless one was made within the tap interval.
  bool TapAt(engine::GameObject* object);

  int64_t frame() const { return frame_; }
  int choicesMade() const { return choicesMade_; }

 private:
  struct BoxWatch {
    engine::Handle<Framework::StoryDialogBox> box;
    engine::Handle<Framework::SpeechBubble> bubble;
    engine::Event<>::Token token = 0;
    bool narrative = false;
    bool pending = false;
  };

  void WatchBox(BoxWatch& watch, Framework::StoryDialogBox* box, bool narrative);
  void Unwatch(BoxWatch& watch);
  // True while the box shows a line.
  bool ObserveBox(BoxWatch& watch);
  bool ObserveMenu();
  bool ObserveAlert();
  // A one-button view on display: its button is tapped; true while it shows.
  bool TapViewButton(engine::Component* view);
  bool ObserveTitle();
  bool ObserveEndView();
  void ObserveEnergy();
  void ObserveStory();
  int NextPick(int optionCount);

  engine::Engine& engine_;
  Tapper tapper_;
  EventPrinter& printer_;
  Options options_;
  engine::Event<>::Token frameToken_ = 0;
  int64_t frame_ = 0;
  int64_t lastTap_ = -1000000;

  BoxWatch say_;
  BoxWatch narrative_;

  // The menu on display: its options as last seen, for how many frames
  // unchanged, and the option taken once they settled.
  std::vector<std::string> menuTexts_;
  int menuSteady_ = 0;
  std::optional<int> menuPick_;
  int choicesMade_ = 0;

  // The episode playing: its id, whether it was told, whether its end began.
  engine::Handle<Framework::Story> story_;
  std::string episodeId_;
  bool episodeTold_ = false;
  bool endReached_ = false;
  bool endTold_ = false;

  // The title: the one on display and whether it was told since it last took no taps.
  engine::Handle<Lanternfall::GameOpening> title_;
  int64_t lastTitleSearch_ = -1000000;
  bool titleTold_ = false;

  engine::Handle<Lanternfall::RemoteManager> remote_;
  int64_t lastRemoteSearch_ = -1000000;
  std::optional<int64_t> energy_;
};

}  // namespace Lanternfall::App
