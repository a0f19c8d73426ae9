#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/events/UIEvent.h"
#include "story/text/IDialogInputListener.h"
#include "story/text/TextTagParser.h"

namespace engine {
class InputField;
class Label;
class TextMesh;
}  // namespace engine

namespace Framework {

class IWriterListener;

// Types a story text out into a text target (a rich-text label, an input
// field or a text mesh on targetTextObject): character by character or word
// by word at the writing speed, with pauses after punctuation, acting on the
// tags of the text. The whole line is laid out from the first step; the part
// not yet revealed is coloured hiddenTextColor. A tap (OnNextLineEvent) shows
// the rest at once and stays in force up to the next wait for a tap, which the
// next tap ends. Every wait runs on game time.
class Writer : public engine::Component, public IDialogInputListener {
 public:
  Writer() = default;
  // A copy has the settings and the scene-bound listeners, none of the run state.
  Writer(const Writer& other);

  // Its own object when unset.
  engine::Handle<engine::GameObject> targetTextObject;
  // "Writing characters per second"
  float writingSpeed = 60;
  // "Pause duration for punctuation characters"
  float punctuationPause = 0.25f;
  // "Color of text that has not been revealed yet"
  engine::Color32 hiddenTextColor{255, 255, 255, 0};
  // "Write one word at a time rather one character at a time"
  bool writeWholeWords = false;
  // "Force the target text object to use Rich Text mode so text color and alpha appears correctly"
  bool forceRichText = true;
  // Raised each time a wait for a tap ends.
  engine::UIEvent<> m_OnNextDialog;

  bool isWaitingForInput() const { return m_isWaitingForInput; }
  bool isTextDisplayed() const { return m_isTextDisplayed; }
  bool isWriting() const { return m_isWriting; }
  float currentWritingSpeed() const { return m_currentWritingSpeed; }
  float currentPunctuationPause() const { return m_currentPunctuationPause; }
  // Raised when a wait for a tap begins.
  engine::Event<>& OnFinishedWriting() { return m_OnFinishedWriting; }

  // Types content out, after emptying the text when clear; with waitForInput
  // the line ends with a wait for a tap. onComplete runs when the writing
  // ends, after the flags are cleared. Without a text target the error is
  // logged and onComplete runs at once, so the line does not hang.
  void Write(const std::string& content, bool clear, bool waitForInput, std::function<void()> onComplete);
  // The writing ends at its next check; a running {w} wait runs out first.
  void Stop();
  void OnNextLineEvent() override;
  // Replaces the line on display with newText, its bold, italic and colour
  // tags turned into markup: at once while waiting for a tap or while the
  // story's executing command is a choice, else by the writing routine.
  void OverwriteText(const std::string& newText);

  // The text of the first target present (label, input field, text mesh);
  // empty when there is none.
  std::string text() const;
  void SetText(const std::string& value);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  using Token = TextTagParser::Token;

  void Init();
  bool HasTarget() const;
  bool SupportsRichText() const;
  void Notify(void (IWriterListener::*what)());

  engine::Routine ProcessTokens(std::vector<Token> tokens, std::function<void()> onComplete);
  engine::Routine DoWords(std::string words);
  engine::Routine DoWait(std::string param);
  engine::Routine DoPunctuationPause();
  engine::Routine DoWaitForInput(bool clear);
  void DoAudio(const TextTagParser::Token& token);

  void OpenMarkup(std::string& out) const;
  void CloseMarkup(std::string& out) const;

  bool m_initialized = false;
  engine::Handle<engine::Label> m_label;
  engine::Handle<engine::InputField> m_inputField;
  engine::Handle<engine::TextMesh> m_textMesh;
  std::vector<std::pair<engine::Handle<engine::Component>, IWriterListener*>> m_writerListeners;
  std::string m_builder;

  bool m_isWaitingForInput = false;
  bool m_isTextDisplayed = false;
  bool m_isWriting = false;
  engine::Event<> m_OnFinishedWriting;
  float m_currentWritingSpeed = 0;
  float m_currentPunctuationPause = 0;
  bool m_boldActive = false;
  bool m_italicActive = false;
  bool m_colorActive = false;
  std::string m_colorText;
  std::optional<std::string> m_overrideText;
  bool m_inputFlag = false;
  bool m_exitFlag = false;
};

}  // namespace Framework
