#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Framework::UI::Animation::Utils {

// The input gate of the screens and their animations. A request only sets the
// wanted state; requests are not counted, the last one before the end of the
// frame wins, so off then on in one frame changes nothing.
//
// The requests go to the current event system's input switch, the one the
// engine applies at the end of the frame (switching its standard input module
// off drops every press, drag and the selection). Sharing that switch keeps one
// answer to "is input on" for every caller that gates input, and an event
// system that outlives a scene load is switched back on by the next request of
// the new gate rather than left off for good.
//
// The gate lives on its own object in the active scene: a scene load takes it
// away, and the next request makes a new one with input on. Another gate in the
// scenes is found and used rather than replaced.
class InputManager : public engine::Component {
 public:
  static InputManager* Instance();
  static InputManager* GenerateInstance() { return Instance(); }

  static void DisableInput();
  static void EnableInput();
  // True when the current event system has an input module and it is switched on.
  static bool IsInputEnabled();

  // The state applied at the last end of frame and the state asked for since.
  bool inputState() const { return m_InputState; }
  bool requestedState() const { return m_RequestedState; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void Request(bool on);
  void EndOfFrame();

  static inline engine::Handle<InputManager> m_instance;
  bool m_InputState = true;
  bool m_RequestedState = true;
  uint64_t m_endOfFrameToken = 0;
};

}  // namespace Framework::UI::Animation::Utils
