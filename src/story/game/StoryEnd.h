#pragma once
#include <memory>

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/config/EpisodeConfig.h"
#include "stage/camera/CameraController.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Lanternfall {

// The end of an episode: the next episode of the season loads after a fade
// to black; after the season's last one the end-of-episode view opens and
// the game returns to the title. It never continues the story.
class StoryEnd : public Framework::Command {
 public:
  static constexpr float kFadeSeconds = 2.4f;

  StoryEnd() = default;
  StoryEnd(const StoryEnd& other) = default;

  // The main camera's controller, found when the command wakes (or at its first use).
  Framework::CameraController* camController();

  void OnEnter() override;
  // A hook of the resume; nothing to do here.
  virtual void SetResumeFlag() {}

  engine::Color GetButtonColor() const override { return {0, 1, 1, 1}; }
  bool GetBlock() const override { return true; }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}

  // Fades the main camera to black and waits for it in game time.
  static engine::Routine FadeOut(engine::Handle<Framework::CameraController> controller);
  // The fade, then back to the title at once.
  static engine::Routine FadeOutAndGoHome(engine::Handle<Framework::CameraController> controller);
  // The held controller, else the main camera's (kept in held).
  static Framework::CameraController* FindCamController(engine::Handle<Framework::CameraController>& held);

 protected:
  void Awake() override;

 private:
  engine::Routine ToNextEpisode(std::shared_ptr<LnF::Game::Config::EpisodeConfig> next);

  engine::Handle<Framework::CameraController> m_camController;
};

}  // namespace Lanternfall
