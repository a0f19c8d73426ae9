#pragma once
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "stage/camera/CameraController.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Lanternfall {

// The older end of a story, kept for documents that still use it (use
// StoryEnd instead): fades to black and returns to the title. It never continues.
class BackToMainMenu : public Framework::Command {
 public:
  BackToMainMenu() = default;
  BackToMainMenu(const BackToMainMenu& other) = default;

  Framework::CameraController* camController();

  void OnEnter() override;
  engine::Color GetButtonColor() const override { return {0, 1, 1, 1}; }
  bool GetBlock() const override { return true; }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}

 protected:
  void Awake() override;

 private:
  engine::Handle<Framework::CameraController> m_camController;
};

}  // namespace Lanternfall
