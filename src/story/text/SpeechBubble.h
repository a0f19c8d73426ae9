#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "story/text/SayParameters.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Label;
class Sprite;
}  // namespace engine

namespace Framework {

class Writer;

// The bubble of a dialogue box: the bubble image in one of six placements, up
// to three name boxes, the thought image, the blinking next arrow, the text
// label and its writer. It draws nothing itself and takes no taps; the tap
// target above it hands taps to the writer.
class SpeechBubble : public engine::EmptyGraphic {
 public:
  using Type = SpeechBubbleType;
  using NameAccepted = std::function<void(const std::string&)>;

  SpeechBubble();
  SpeechBubble(const SpeechBubble& other);

  engine::Handle<engine::Label> m_Text;
  // Left name box (its label and its object); the middle and right ones are optional.
  engine::Handle<engine::Label> m_NameText;
  engine::Handle<engine::GameObject> m_NameBox;
  engine::Handle<engine::Label> m_NameText_M;
  engine::Handle<engine::GameObject> m_NameBox_M;
  engine::Handle<engine::Label> m_NameText_R;
  engine::Handle<engine::GameObject> m_NameBox_R;
  // The left name box's background, and the sprite it shows for the player.
  engine::Handle<engine::Image> m_NameBoxBG;
  std::shared_ptr<engine::Sprite> m_overrideNameBoxBG;
  engine::Handle<engine::Image> m_NextArrow;
  // Each with an animator on its object for the opening animation.
  engine::Handle<engine::Image> m_ThoughtBubble;
  engine::Handle<engine::Image> m_SpeechBubble;
  // Optional: the object of the name-entry view shown in place of the text.
  engine::Handle<engine::GameObject> m_enterNameView;
  engine::Handle<Writer> m_Writer;
  engine::Handle<engine::CanvasGroup> m_CanvasGroup;
  float m_FadeDuration = 0.5f;
  engine::Vector2 normalTextOffsetMin{0, 0};
  engine::Vector2 normalTextOffsetMax{0, 0};
  engine::Vector2 thinkingTextOffsetMin{0, 0};
  engine::Vector2 thinkingTextOffsetMax{0, 0};

  Type bubbleType() const { return m_BubbleType; }
  // Set when the placement changed since the geometry was last built.
  bool geometryDirty() const { return m_GeometryDirty; }
  // Raised when the writer starts a line.
  engine::Event<>& onStartWrite() { return m_onStartWrite; }

  // Starts a line; a line still pending is completed first.
  void Say(const SayParameters& parameters);
  void Hide(bool fade);
  void SetType(Type type);
  void UpdateCharacterName(const std::string& newName);
  void UpdateText(const std::string& text, bool isPlayer);
  // Shows the name-entry view in place of the text; onAccepted runs with the name.
  void EnterName(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
                 NameAccepted onAccepted);

  virtual void PlaceBubble(const SayParameters& parameters);
  virtual engine::Routine Animate(SayParameters& parameters);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine SayRoutine(SayParameters parameters);
  engine::Routine HideRoutine();
  engine::Routine BlinkArrow();
  // Switches the thought layout; true when another bubble image became visible.
  bool SetThinking(bool thinking);
  void OnSkipped(int line);
  void OnFinishedWriting();
  void ShowNameBox(const engine::Handle<engine::GameObject>& box, bool shown);
  void SetArrowShown(bool shown);

  std::function<void()> m_OnComplete;
  Type m_BubbleType = Type::Player;
  bool m_FadeWhenDone = true;
  bool m_CanvasUpdated = false;
  bool m_GeometryDirty = true;
  // Counts the lines started, so that a stopped line's end completes nothing.
  int m_Line = 0;
  bool m_Subscribed = false;
  uint64_t m_FinishedToken = 0;
  engine::RoutineHandle m_SayRoutine;
  engine::RoutineHandle m_HideRoutine;
  engine::Event<> m_onStartWrite;
};

}  // namespace Framework
