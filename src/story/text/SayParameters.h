#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Framework {

// Where the bubble stands, by the speaker's slot (SpeechBubble::Type).
enum class SpeechBubbleType : int32_t {
  Player = 0,
  NPC = 1,
  NPC_Right = 2,
  NPC_Left = 3,
  NPC_OS_Right = 4,
  NPC_OS_Left = 5,
};

// One say request, as a box hands it to its bubble.
class SayParameters {
 public:
  virtual ~SayParameters() = default;

  // Markup included.
  std::string text;
  // Shown in the name boxes.
  std::string name;
  // Called once, when the line is done.
  std::function<void()> onComplete;
  SpeechBubbleType type = SpeechBubbleType::Player;
  bool waitForInput = true;
  bool fadeWhenDone = true;
  bool animateStart = true;
  bool isThinking = false;
};

}  // namespace Framework
