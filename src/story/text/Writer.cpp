/*
 * Writes a story line into a label, input field or text mesh a little at a time. Write tokenizes
 * the text and starts ProcessTokens, which takes the tokens in order and awaits DoWords for words
 * and DoWait or DoWaitForInput for pauses. A tap, a stop or a replacement text reaches the running
 * routine through m_inputFlag, m_exitFlag and m_overrideText, which it polls as it goes. These
 * members belong to the writer and not to a line, so two lines must not run at once.
 */
#include "story/text/Writer.h"

#include <typeindex>

#include "engine/audio/AudioSource.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "engine/text/Utf.h"
#include "engine/time/Time.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Label.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/text/IWriterListener.h"
#include "story/text/TextWhiteSpace.h"
#include "storytool/settings/FablerSettings.h"

namespace Framework {

namespace {

using TokenType = TextTagParser::TokenType;

// Numbers in tags read the same under every locale: {w=0.5} is half a second
// even where the decimal mark is a comma.
std::optional<float> TagNumber(const std::string& param) {
  const std::optional<double> value = engine::text::ParseDouble(param);
  // Callers supply the fallback: one second for a wait, the component's own setting for speed and
  // punctuation pause.
  if (!value) return std::nullopt;
  return static_cast<float>(*value);
}

// Only these seven ASCII marks pause the writing; a dash, a quote or a full-width mark does not.
bool IsPunctuation(char32_t c) {
  return c == U'.' || c == U'?' || c == U'!' || c == U',' || c == U':' || c == U';' || c == U')';
}

// A choice is the command class documents call "Choice" or one derived from it.
bool IsChoice(const Command* command) {
  // The check must precede typeid, which throws when a null pointer is dereferenced in it.
  if (!command) return false;
  const CommandType* choice = CommandCatalogue::Find("Choice");
  return choice && CommandCatalogue::DerivesFrom(std::type_index(typeid(*command)), choice->type);
}

// The first active scene object of that name, as the audio tags name them.
engine::AudioSource* NamedAudioSource(const std::string& name) {
  for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>()) {
    if (t->gameObject()->name() == name) return t->gameObject()->GetComponent<engine::AudioSource>();
  }
  return nullptr;
}

}  // namespace

// Copies the settings and the event, but not the components found by Init, the listeners or the
// state of a line in progress, which belong to the other object.
Writer::Writer(const Writer& other)
    : engine::Component(other),
      targetTextObject(other.targetTextObject),
      writingSpeed(other.writingSpeed),
      punctuationPause(other.punctuationPause),
      hiddenTextColor(other.hiddenTextColor),
      writeWholeWords(other.writeWholeWords),
      forceRichText(other.forceRichText),
      m_OnNextDialog(other.m_OnNextDialog) {}

void Writer::Awake() { Init(); }

void Writer::Start() {
  Init();
  if (forceRichText && m_textMesh) m_textMesh->SetRichText(true);
}

void Writer::Init() {
  // Awake, Start and Write all call Init, so whichever runs first does the lookup and the later
  // calls do nothing; without this the listeners would be added twice.
  if (m_initialized) return;
  m_initialized = true;
  engine::GameObject* target = targetTextObject ? targetTextObject.Get() : gameObject();
  m_label = target->GetComponent<engine::Label>();
  m_inputField = target->GetComponent<engine::InputField>();
  m_textMesh = target->GetComponent<engine::TextMesh>();
  for (IWriterListener* listener : gameObject()->GetComponentsInChildren<IWriterListener>()) {
    // The component is kept beside the interface pointer so that Notify can tell whether the
    // listener still exists before calling it. Listeners added to the children later are not
    // picked up.
    m_writerListeners.emplace_back(dynamic_cast<engine::Component*>(listener), listener);
  }
  m_builder.reserve(static_cast<size_t>(FablerSettings::dialogueMaxCharacter()));
}

void Writer::RemapReferences(const engine::CloneMap& map) {
  map.Remap(targetTextObject);
  m_OnNextDialog.Remap(map);
}

bool Writer::HasTarget() const { return m_label || m_inputField || m_textMesh; }

// A label always takes markup, an input field never, a text mesh when switched on.
bool Writer::SupportsRichText() const {
  if (m_label) return true;
  if (m_inputField) return false;
  return m_textMesh && m_textMesh->richText();
}

std::string Writer::text() const {
  // The same order of preference as in SetText, so what is read back comes from the target that
  // was written.
  if (m_label) return m_label->text();
  if (m_inputField) return m_inputField->text();
  if (m_textMesh) return m_textMesh->text();
  return "";
}

void Writer::SetText(const std::string& value) {
  if (m_label) {
    m_label->SetText(value);
  } else if (m_inputField) {
    m_inputField->SetText(value);
  } else if (m_textMesh) {
    m_textMesh->SetText(value);
  }
}

void Writer::Notify(void (IWriterListener::*what)()) {
  for (auto& [component, listener] : m_writerListeners) {
    if (component) (listener->*what)();
  }
}

void Writer::Write(const std::string& content, bool clear, bool waitForInput, std::function<void()> onComplete) {
  Init();
  // Without clear the old text stays, and DoWords appends to whatever the target shows when it
  // begins.
  if (clear) SetText("");
  if (!HasTarget()) {
    // The line, and the story behind it, would otherwise wait for ever.
    engine::Log::Error(engine::text::Format("The writer on \"{0}\" has no text target; the line is skipped.",
                                            gameObject()->name()));
    if (onComplete) onComplete();
    return;
  }
  std::vector<Token> tokens = TextTagParser::Tokenize(content);
  // The wait is an ordinary last token, so an exit tag or a stop earlier in the line skips it too.
  if (waitForInput) tokens.push_back({TokenType::WaitForInputNoClear, ""});
  StartRoutine(ProcessTokens(std::move(tokens), std::move(onComplete)));
}

// Only raises a flag; the routine ends the line when it next checks it, and onComplete still runs.
void Writer::Stop() { m_exitFlag = true; }

void Writer::OnNextLineEvent() {
  m_inputFlag = true;
  if (m_isTextDisplayed) Notify(&IWriterListener::OnInput);
}

// Builds the whole replacement at once with its markup; tags for timing, sound and effects are
// dropped.
void Writer::OverwriteText(const std::string& newText) {
  std::string rich;
  rich.reserve(static_cast<size_t>(FablerSettings::dialogueMaxCharacter()) + 50);
  for (const Token& token : TextTagParser::Tokenize(newText)) {
    switch (token.type) {
      case TokenType::Words: rich += token.param; break;
      case TokenType::BoldStart: rich += "<b>"; break;
      case TokenType::BoldEnd: rich += "</b>"; break;
      case TokenType::ItalicStart: rich += "<i>"; break;
      case TokenType::ItalicEnd: rich += "</i>"; break;
      case TokenType::ColorStart: rich += "<color=" + token.param + ">"; break;
      case TokenType::HighlightStart: rich += "<color=" + FablerSettings::highlightColor() + ">"; break;
      case TokenType::ColorEnd:
      case TokenType::HighlightEnd: rich += "</color>"; break;
      default: break;
    }
  }
  Story* story = Story::activeStory();
  // A line waiting for a tap would look at m_overrideText only after that tap, so the new text
  // goes up directly. Otherwise it is left for the routine, whose next step would overwrite it.
  if (m_isWaitingForInput || (story && IsChoice(story->executingCommand()))) {
    SetText(rich);
  } else {
    m_overrideText = std::move(rich);
  }
}

// Takes its arguments by value, because the routine outlives the call to Write and must own what
// it reads after a suspension.
engine::Routine Writer::ProcessTokens(std::vector<Token> tokens, std::function<void()> onComplete) {
  m_boldActive = false;
  m_italicActive = false;
  m_colorActive = false;
  m_colorText.clear();
  m_currentWritingSpeed = writingSpeed;
  m_currentPunctuationPause = punctuationPause;
  m_exitFlag = false;
  m_isTextDisplayed = true;
  m_isWriting = true;
  // Also true for a text that itself ends in {wi}. It is needed when a replacement text cuts the
  // token list short.
  const bool endsWithWait = !tokens.empty() && tokens.back().type == TokenType::WaitForInputNoClear;

  for (const Token& token : tokens) {
    switch (token.type) {
      case TokenType::Words: co_await DoWords(token.param); break;
      case TokenType::BoldStart: m_boldActive = true; break;
      case TokenType::BoldEnd: m_boldActive = false; break;
      case TokenType::ItalicStart: m_italicActive = true; break;
      case TokenType::ItalicEnd: m_italicActive = false; break;
      case TokenType::ColorStart:
        m_colorActive = true;
        m_colorText = token.param;
        break;
      case TokenType::HighlightStart:
        m_colorActive = true;
        m_colorText = FablerSettings::highlightColor();
        break;
      case TokenType::ColorEnd:
      case TokenType::HighlightEnd: m_colorActive = false; break;
      case TokenType::Wait: co_await DoWait(token.param); break;
      case TokenType::WaitForInputNoClear:
      case TokenType::WaitForInputAndClear:
        co_await DoWaitForInput(token.type == TokenType::WaitForInputAndClear);
        // Back to writing: a box that starts a new line must see this one still runs.
        m_isWriting = true;
        break;
      case TokenType::WaitOnPunctuationStart:
        // The end tag returns to the component's setting and not to an outer tag's value, so these
        // tags don't nest. The speed tags work the same way.
        m_currentPunctuationPause = TagNumber(token.param).value_or(punctuationPause);
        break;
      case TokenType::WaitOnPunctuationEnd: m_currentPunctuationPause = punctuationPause; break;
      case TokenType::Clear: SetText(""); break;
      case TokenType::SpeedStart: m_currentWritingSpeed = TagNumber(token.param).value_or(writingSpeed); break;
      case TokenType::SpeedEnd: m_currentWritingSpeed = writingSpeed; break;
      case TokenType::Exit: m_exitFlag = true; break;
      case TokenType::Audio:
      case TokenType::AudioLoop:
      case TokenType::AudioPause:
      case TokenType::AudioStop: DoAudio(token); break;
      // A flash reads its duration but nothing shows it; the others are the box's business.
      default: break;
    }
    // Stands outside the switch so that break leaves the loop: after Hi{x} no later token is
    // handled, not even an added wait.
    if (m_exitFlag) break;
    if (m_overrideText) {
      SetText(*m_overrideText);
      m_overrideText.reset();
      // The remaining tokens are dropped with the old text, but the player still gets to read the
      // new one before the line ends.
      if (endsWithWait) co_await DoWaitForInput(false);
      break;
    }
  }

  // All state is reset before the listeners and onComplete run, because onComplete may start the
  // next line and a later reset would wipe that line's flags.
  m_inputFlag = false;
  m_exitFlag = false;
  m_isWaitingForInput = false;
  m_isTextDisplayed = false;
  m_isWriting = false;
  Notify(&IWriterListener::OnEnd);
  if (onComplete) onComplete();
}

engine::Routine Writer::DoWords(std::string words) {
  // Each step rebuilds the full text from this fixed start, so the markup stays balanced at each
  // stage.
  const std::string startText = text();
  const bool rich = SupportsRichText();
  std::string open;
  std::string close;
  std::string hiddenOpen;
  if (rich) {
    OpenMarkup(open);
    CloseMarkup(close);
    hiddenOpen = engine::text::Format("<color=#{0:X2}{1:X2}{2:X2}{3:X2}>", hiddenTextColor.r, hiddenTextColor.g,
                                      hiddenTextColor.b, hiddenTextColor.a);
  }
  // The last frame's time pays for the first characters. With speed 100 and a frame of 0.033 each
  // costs 0.01, so four are paid for, the credit falls to -0.007, and the fifth is the first to
  // wait. The credit is not refilled.
  float credit = engine::Time::deltaTime();
  const float speed = m_currentWritingSpeed;

  // One step per code point: a character beyond U+FFFF is never cut in two.
  std::vector<char32_t> characters;
  std::vector<size_t> ends;
  size_t pos = 0;
  char32_t c;
  while (engine::text::NextCodePoint(words, pos, c)) {
    characters.push_back(c);
    // Holds the byte offset just past each character, so that words can be cut by character count.
    ends.push_back(pos);
  }

  for (size_t i = 0; i < characters.size(); ++i) {
    if (m_exitFlag || m_overrideText) break;
    size_t shown = i + 1;
    // The loop still advances one character at a time: for ab cd the first three steps all show ab
    // and its space, and the fourth shows everything. The pace therefore stays the same as when
    // writing by letters.
    if (writeWholeWords) {
      while (shown < characters.size() && !TextWhiteSpace::IsWhiteSpace(characters[shown - 1])) ++shown;
    }
    const size_t shownBytes = ends[shown - 1];
    const bool hidden = shownBytes < words.size();

    m_builder.clear();
    m_builder += startText;
    m_builder += open;
    m_builder.append(words, 0, shownBytes);
    m_builder += close;
    // The unwritten rest is already there in the hidden colour, so it takes up its room and words
    // don't jump to another line as they appear. Without markup it is left out.
    if (rich && hidden) {
      m_builder += hiddenOpen;
      m_builder.append(words, shownBytes);
      m_builder += "</color>";
    }
    SetText(m_builder);
    Notify(&IWriterListener::OnGlyph);

    // After a tap the rest is written without a pause. The flag stays up, so later words of the
    // line rush through too, until a wait for input or the line's end clears it.
    if (m_inputFlag) continue;
    // A mark at the very end of the run doesn't pause, since nothing is hidden behind it.
    if (hidden && IsPunctuation(characters[shown - 1])) co_await DoPunctuationPause();
    // A speed of zero or less writes the run without waiting and keeps the division from being by
    // zero.
    if (speed > 0) {
      if (credit > 0) {
        credit -= 1 / speed;
      } else {
        co_await engine::WaitForSeconds(1 / speed);
      }
    }
  }
}

engine::Routine Writer::DoPunctuationPause() {
  Notify(&IWriterListener::OnPause);
  float remaining = m_currentPunctuationPause;
  // A tap or a stop ends the pause early. With a pause of zero no frame passes, yet listeners
  // still hear both pause and resume.
  while (remaining > 0 && !m_inputFlag && !m_exitFlag) {
    remaining -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  Notify(&IWriterListener::OnResume);
}

// A tap ends it early; Stop does not.
engine::Routine Writer::DoWait(std::string param) {
  Notify(&IWriterListener::OnPause);
  float remaining = TagNumber(param).value_or(1.0f);
  while (remaining > 0 && !m_inputFlag) {
    remaining -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  Notify(&IWriterListener::OnResume);
}

engine::Routine Writer::DoWaitForInput(bool clear) {
  Notify(&IWriterListener::OnPause);
  // Forgets the tap that hurried the text, or it would also dismiss the line unread. It must be
  // cleared before the event below, whose handlers may already send the next tap.
  m_inputFlag = false;
  m_isWaitingForInput = true;
  m_isWriting = false;
  m_OnFinishedWriting.Invoke();
  while (!m_inputFlag && !m_exitFlag) co_await engine::NextFrame{};
  m_isWaitingForInput = false;
  // Uses up the tap, so that words after the wait are written at normal pace.
  m_inputFlag = false;
  if (clear) SetText("");
  m_OnNextDialog.Invoke();
  Notify(&IWriterListener::OnResume);
}

void Writer::DoAudio(const Token& token) {
  engine::AudioSource* source = NamedAudioSource(token.param);
  if (!source) return;
  switch (token.type) {
    case TokenType::Audio:
      // Sources have no separate one-shot voice: the clip plays once from its start.
      if (!source->clip()) return;
      // An earlier audioloop tag may have left the source looping.
      source->SetLoop(false);
      source->Play();
      break;
    case TokenType::AudioLoop:
      source->Play();
      source->SetLoop(true);
      break;
    case TokenType::AudioPause: source->Pause(); break;
    case TokenType::AudioStop: source->Stop(); break;
    default: break;
  }
}

// Each run of words gets its own complete set of tags, so overlapping story tags still give proper
// nesting: {b}a{i}b{/b}c becomes <b>a</b><b><i>b</i></b><i>c</i>.
void Writer::OpenMarkup(std::string& out) const {
  if (m_colorActive) out += "<color=" + m_colorText + ">";
  if (m_boldActive) out += "<b>";
  if (m_italicActive) out += "<i>";
}

// Closes in the reverse of OpenMarkup's order; a style added to one must be mirrored in the other.
void Writer::CloseMarkup(std::string& out) const {
  if (m_italicActive) out += "</i>";
  if (m_boldActive) out += "</b>";
  if (m_colorActive) out += "</color>";
}

}  // namespace Framework
