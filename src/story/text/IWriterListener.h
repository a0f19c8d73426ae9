#pragma once

namespace Framework {

// A component on a writer's object or below it that follows the writing:
// taps while text is shown, pauses and resumes, the end of a line and each
// reveal step.
class IWriterListener {
 public:
  virtual ~IWriterListener() = default;
  virtual void OnInput() = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void OnEnd() = 0;
  virtual void OnGlyph() = 0;
};

}  // namespace Framework
