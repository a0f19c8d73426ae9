#pragma once

namespace Framework {

// How many open dialogs hold the story's input: while the count is above 0 the
// story's text boxes and choices take no taps. Main thread only.
class DialogInput {
 public:
  static void DisableInput();
  static void EnableInput();
  static int GetInputCount();
};

}  // namespace Framework
