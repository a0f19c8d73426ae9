#pragma once

namespace Lanternfall::UI {

// The handler at the bottom of the back-key list: with no view open the back
// key asks whether to leave the game.
class AndroidQuit {
 public:
  static void TurnOn();
  static void TurnOff();
  // The exit confirm ("SYSTEM_EXIT"): the left button or the back key hides
  // it, the right one quits. It is kept, so a confirm asked for meanwhile
  // shows first and the exit confirm comes back after it.
  static void OnQuitApp();
  // Quits in the next frame, from the main-thread queue: quitting destroys
  // every object, the pressed control among them, so it cannot happen inside
  // its own press.
  static void QuitApplication();
};

}  // namespace Lanternfall::UI
