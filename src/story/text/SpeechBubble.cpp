/*
 * Runs one line at a time in the bubble, from placing its parts to calling its completion. Say
 * settles the previous line and starts a coroutine that lays out the text, waits for the opening
 * animation, stops a busy writer and hands it the new text. The writer's callback then ends the
 * line, while its finished-writing event starts the arrow. m_Line numbers the lines so that late
 * callbacks of older ones can be ignored, and m_OnComplete holds the pending completion, emptied
 * before it is called.
 */
#include "story/text/SpeechBubble.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Label.h"
#include "foundation/util/events/EventCenter.h"
#include "game/facade/DataCenter.h"
#include "story/services/StoryServices.h"
#include "story/text/SpeechBubbleSkipEvent.h"
#include "story/text/Writer.h"

namespace Framework {

namespace {

SpeechBubbleSkipEvent& SkipEvent() {
  static SpeechBubbleSkipEvent event;
  return event;
}

void SetLabel(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (label) label->SetText(text);
}

engine::Animator* AnimatorOf(const engine::Handle<engine::Image>& image) {
  return image ? image->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

// The bubble's own graphic takes no pointer hits, which leaves taps to the tap target around it.
SpeechBubble::SpeechBubble() { SetRaycastTarget(false); }

// Copies references and settings only. The line number, the pending completion, the routines and
// the writer subscription are left out, so a copy neither continues nor completes the source's
// line.
SpeechBubble::SpeechBubble(const SpeechBubble& other)
    : engine::EmptyGraphic(other),
      m_Text(other.m_Text),
      m_NameText(other.m_NameText),
      m_NameBox(other.m_NameBox),
      m_NameText_M(other.m_NameText_M),
      m_NameBox_M(other.m_NameBox_M),
      m_NameText_R(other.m_NameText_R),
      m_NameBox_R(other.m_NameBox_R),
      m_NameBoxBG(other.m_NameBoxBG),
      m_overrideNameBoxBG(other.m_overrideNameBoxBG),
      m_NextArrow(other.m_NextArrow),
      m_ThoughtBubble(other.m_ThoughtBubble),
      m_SpeechBubble(other.m_SpeechBubble),
      m_enterNameView(other.m_enterNameView),
      m_Writer(other.m_Writer),
      m_CanvasGroup(other.m_CanvasGroup),
      m_FadeDuration(other.m_FadeDuration),
      normalTextOffsetMin(other.normalTextOffsetMin),
      normalTextOffsetMax(other.normalTextOffsetMax),
      thinkingTextOffsetMin(other.thinkingTextOffsetMin),
      thinkingTextOffsetMax(other.thinkingTextOffsetMax) {}

void SpeechBubble::RemapReferences(const engine::CloneMap& map) {
  engine::EmptyGraphic::RemapReferences(map);
  map.Remap(m_Text);
  map.Remap(m_NameText);
  map.Remap(m_NameBox);
  map.Remap(m_NameText_M);
  map.Remap(m_NameBox_M);
  map.Remap(m_NameText_R);
  map.Remap(m_NameBox_R);
  map.Remap(m_NameBoxBG);
  map.Remap(m_NextArrow);
  map.Remap(m_ThoughtBubble);
  map.Remap(m_SpeechBubble);
  map.Remap(m_enterNameView);
  map.Remap(m_Writer);
  map.Remap(m_CanvasGroup);
}

void SpeechBubble::Awake() {
  engine::EmptyGraphic::Awake();
  SetArrowShown(false);
  // The flag keeps the handler from being added twice. The handler holds a bare this, so OnDestroy
  // must remove it by its token while the writer still exists.
  if (m_Writer && !m_Subscribed) {
    m_FinishedToken = m_Writer->OnFinishedWriting().Add([this] { OnFinishedWriting(); });
    m_Subscribed = true;
  }
  if (m_ThoughtBubble) m_ThoughtBubble->gameObject()->SetActive(false);
}

void SpeechBubble::OnDestroy() {
  if (m_Subscribed && m_Writer) m_Writer->OnFinishedWriting().Remove(m_FinishedToken);
  m_Subscribed = false;
  engine::EmptyGraphic::OnDestroy();
}

void SpeechBubble::Say(const SayParameters& parameters) {
  gameObject()->SetActive(true);
  if (m_Text) m_Text->gameObject()->SetActive(true);
  if (m_enterNameView) m_enterNameView->SetActive(false);
  // A line that is still pending is completed before the new one takes over, so its caller is not
  // left waiting. The callback is moved out and cleared first so that it cannot run a second time.
  if (m_OnComplete) {
    auto previous = std::move(m_OnComplete);
    m_OnComplete = nullptr;
    previous();
  }
  m_OnComplete = parameters.onComplete;
  m_FadeWhenDone = parameters.fadeWhenDone;
  SetType(parameters.type);
  UpdateCharacterName(parameters.name);
  // A hide still fading out would close the new line.
  if (m_HideRoutine.IsRunning()) StopRoutine(m_HideRoutine);
  if (m_CanvasGroup) m_CanvasGroup->SetAlpha(1);
  // An earlier say still opening would write its old text over this one.
  if (m_SayRoutine.IsRunning()) StopRoutine(m_SayRoutine);
  m_SayRoutine = StartRoutine(SayRoutine(parameters));
}

// Takes the parameters by value, because the routine goes on after Say has returned and the
// caller's object may be gone by then.
engine::Routine SpeechBubble::SayRoutine(SayParameters parameters) {
  // From here on, the writer callback of an earlier line no longer matches m_Line and is ignored.
  const int line = ++m_Line;
  if (m_Text) {
    m_Text->SetText("");
    const engine::Vector2 min = parameters.isThinking ? thinkingTextOffsetMin : normalTextOffsetMin;
    const engine::Vector2 max = parameters.isThinking ? thinkingTextOffsetMax : normalTextOffsetMax;
    engine::RectTransform* rect = m_Text->rectTransform();
    if (rect && (!(rect->offsetMin() == min) || !(rect->offsetMax() == max))) {
      rect->SetOffsetMin(min);
      rect->SetOffsetMax(max);
    }
  }
  PlaceBubble(parameters);
  co_await Animate(parameters);
  // The writer may need more than a frame to stop, so it is asked again each frame until it is
  // idle; only then may the new text be written.
  while (m_Writer && (m_Writer->isWriting() || m_Writer->isWaitingForInput())) {
    m_Writer->Stop();
    co_await engine::NextFrame{};
  }
  Lanternfall::Data::DataCenter::Instance().DoFirstAction();
  if (m_Writer) {
    // The callback may come after the bubble is destroyed, hence the handle, or after a newer line
    // has begun, hence the captured number.
    engine::Handle<SpeechBubble> self(this);
    m_Writer->Write(parameters.text, true, parameters.waitForInput, [self, line] {
      if (self) self->OnSkipped(line);
    });
  } else {
    // Without a writer the line ends at once, so its completion still runs.
    OnSkipped(line);
  }
  m_onStartWrite.Invoke();
}

void SpeechBubble::PlaceBubble(const SayParameters& parameters) {
  SetArrowShown(false);
  // A thought shows no name box. Otherwise exactly one side is chosen by the speaker's slot:
  // NPC_OS_Right, for example, turns on the right box and turns the other two off.
  const bool named = !parameters.isThinking;
  bool left = false, middle = false, right = false;
  switch (parameters.type) {
    case Type::NPC:
      middle = named;
      break;
    case Type::NPC_Right:
    case Type::NPC_OS_Right:
      right = named;
      break;
    case Type::Player:
    case Type::NPC_Left:
    case Type::NPC_OS_Left:
    default:
      left = named;
      break;
  }
  ShowNameBox(m_NameBox, left);
  ShowNameBox(m_NameBox_M, middle);
  ShowNameBox(m_NameBox_R, right);
  m_GeometryDirty = false;
  if (!m_CanvasUpdated) {
    m_CanvasUpdated = true;
    engine::Canvas::ForceUpdateCanvases();
  }
}

engine::Routine SpeechBubble::Animate(SayParameters& parameters) {
  if (m_overrideNameBoxBG && m_NameBoxBG) {
    m_NameBoxBG->SetOverrideSprite(parameters.type == Type::Player ? m_overrideNameBoxBG : nullptr);
  }
  // Switching between speech and thought makes the new image play its opening, so the wait applies
  // even when the caller asked for no animation.
  if (SetThinking(parameters.isThinking)) parameters.animateStart = true;
  if (!parameters.animateStart) co_return;
  engine::Animator* animator = AnimatorOf(parameters.isThinking ? m_ThoughtBubble : m_SpeechBubble);
  if (!animator) co_return;
  // Writing is held back for the length of the current state on layer 0; a zero length goes
  // straight on.
  const float length = animator->GetCurrentAnimatorStateInfo(0).length;
  if (length > 0) co_await engine::WaitForSeconds(length);
}

// Returns true only when the wanted image was inactive and had to be switched on, so a second line
// in the same layout gives false. The bubble's own graphic is enabled for speech and disabled for
// thoughts.
bool SpeechBubble::SetThinking(bool thinking) {
  bool changed = false;
  if (thinking) {
    if (m_SpeechBubble) m_SpeechBubble->gameObject()->SetActive(false);
    if (m_ThoughtBubble && !m_ThoughtBubble->gameObject()->activeSelf()) {
      m_ThoughtBubble->gameObject()->SetActive(true);
      changed = true;
    }
    SetEnabled(false);
  } else {
    SetEnabled(true);
    if (m_ThoughtBubble) m_ThoughtBubble->gameObject()->SetActive(false);
    if (m_SpeechBubble && !m_SpeechBubble->gameObject()->activeSelf()) {
      m_SpeechBubble->gameObject()->SetActive(true);
      changed = true;
    }
  }
  return changed;
}

void SpeechBubble::Hide(bool fade) {
  // A fade needs a canvas group to change and an active object; without either the bubble closes
  // at once.
  if (!fade || !m_CanvasGroup || !gameObject()->activeInHierarchy()) {
    gameObject()->SetActive(false);
    return;
  }
  if (m_HideRoutine.IsRunning()) return;
  m_HideRoutine = StartRoutine(HideRoutine());
}

engine::Routine SpeechBubble::HideRoutine() {
  float elapsed = 0;
  while (elapsed < m_FadeDuration) {
    // With a duration of 0.5 and 0.1 elapsed, alpha is 0.8. A duration of 0 skips the loop, so
    // there is no division by zero.
    m_CanvasGroup->SetAlpha(1 - elapsed / m_FadeDuration);
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  m_CanvasGroup->SetAlpha(0);
  gameObject()->SetActive(false);
  // Restored once hidden, because EnterName shows the bubble without setting alpha and would
  // otherwise open it transparent.
  m_CanvasGroup->SetAlpha(1);
}

void SpeechBubble::SetType(Type type) {
  if (type == m_BubbleType) return;
  m_BubbleType = type;
  m_GeometryDirty = true;
  SetVerticesDirty();
}

void SpeechBubble::UpdateCharacterName(const std::string& newName) {
  SetLabel(m_NameText, newName);
  SetLabel(m_NameText_M, newName);
  SetLabel(m_NameText_R, newName);
}

void SpeechBubble::UpdateText(const std::string& text, bool isPlayer) {
  (void)isPlayer;
  if (m_Writer) m_Writer->OverwriteText(text);
}

void SpeechBubble::EnterName(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
                             NameAccepted onAccepted) {
  SetThinking(false);
  gameObject()->SetActive(true);
  SetArrowShown(false);
  ShowNameBox(m_NameBox, false);
  ShowNameBox(m_NameBox_M, false);
  ShowNameBox(m_NameBox_R, false);
  if (m_enterNameView) m_enterNameView->SetActive(true);
  if (auto view = StoryServices::Current().nameEntryView) view->Open(hintId, pattern, sensitiveWords, std::move(onAccepted));
  // The line's label stays off during name entry; the next Say switches it back on and hides the
  // entry view.
  if (m_Text) m_Text->gameObject()->SetActive(false);
}

void SpeechBubble::OnSkipped(int line) {
  // The end of a line that a newer one stopped: its completion already ran.
  if (line != m_Line) return;
  Vantorel::Events::EventCenter::Instance().Publish(nullptr, SkipEvent(), true);
  if (!m_OnComplete) return;
  auto complete = std::move(m_OnComplete);
  m_OnComplete = nullptr;
  // Read before the call, because a Say inside the completion overwrites this flag. The callback
  // is moved out beforehand for the same reason: the new line stores its own.
  const bool fade = m_FadeWhenDone;
  complete();
  // A line the completion started keeps the bubble.
  if (fade && line == m_Line && !m_OnComplete) Hide(false);
}

void SpeechBubble::OnFinishedWriting() {
  // Writing can also finish without a wait for a tap, and then no arrow appears.
  if (m_Writer && m_Writer->isWaitingForInput()) StartRoutine(BlinkArrow());
}

engine::Routine SpeechBubble::BlinkArrow() {
  if (!m_NextArrow) co_return;
  // The arrow stays shown when the loop ends; the next placement or name entry hides it.
  SetArrowShown(true);
  // At pi/2 the sine is 1 and alpha 0, so the arrow fades in from nothing. While the sine is
  // negative the clamp holds alpha at 1, so the arrow is fully visible for half of each cycle,
  // which at 2.5 radians a second lasts about 2.5 seconds.
  float angle = std::numbers::pi_v<float> / 2;
  while (m_Writer && m_Writer->isWaitingForInput() && m_NextArrow) {
    engine::Color color = m_NextArrow->color();
    color.a = 1 - std::clamp(std::sin(angle), 0.0f, 1.0f);
    m_NextArrow->SetColor(color);
    co_await engine::NextFrame{};
    angle += 2.5f * engine::Time::deltaTime();
    if (angle < 0 || angle >= std::numeric_limits<float>::max()) angle = 0;
  }
}

void SpeechBubble::ShowNameBox(const engine::Handle<engine::GameObject>& box, bool shown) {
  if (box) box->SetActive(shown);
}

void SpeechBubble::SetArrowShown(bool shown) {
  if (m_NextArrow) m_NextArrow->gameObject()->SetActive(shown);
}

}  // namespace Framework
