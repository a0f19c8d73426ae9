/*
 * Shows one line of story text and decides when the story may go on. At start the line compares
 * itself with the one before it, so that two alike can share an open box. On entry a routine waits
 * for release if asked to, records the progression, fetches the text and hands it to a box with a
 * completion callback. That callback stops the voice and runs the read check, whose result moves
 * the story on or shows the line again. The other methods serve the editor and localization.
 */
#include "story/commands/Dialogue.h"

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "engine/text/Regex.h"
#include "engine/text/TextHelpers.h"
#include "foundation/util/helpers/StringUtils.h"
#include "game/shell/Stats.h"
#include "story/commands/DetailCommandReader.h"
#include "story/commands/ReadCheck.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/services/StoryServices.h"
#include "story/text/NarrativeDialog.h"
#include "story/text/SayDialog.h"
#include "storytool/settings/FablerSettings.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::Dialogue, Framework::Command);

namespace {

using Lanternfall::Data::DataPlayer;

Dialogue* LineOrNull(Command* command) { return dynamic_cast<Dialogue*>(command); }

// Lines the search finds are Dialogue commands; another line kind ends nothing here.
Dialogue* Walk(const Node* node, int from, int step, bool isblock) {
  if (!node) return nullptr;
  const auto& list = node->commandList();
  for (int i = from; i >= 0 && i < static_cast<int>(list.size()); i += step) {
    Command* c = list[static_cast<size_t>(i)].Get();
    if (!c) continue;
    // Tested before GetBlock because a Dialogue blocks too; the other order would end the walk on
    // the very line it looks for.
    if (Dialogue* line = LineOrNull(c)) return line;
    if (isblock && c->GetBlock()) return nullptr;
  }
  return nullptr;
}

}  // namespace

// Copies the fields that DescribeCommand declares and leaves the run state at its defaults, so a
// copy has not been shown yet and is still waiting. A new serialized field must be added here too,
// or copies lose it.
Dialogue::Dialogue(const Dialogue& other)
    : Command(other),
      showAlways(other.showAlways),
      showCount(other.showCount),
      extendPrevious(other.extendPrevious),
      m_storyText(other.m_storyText),
      m_CharacterName(other.m_CharacterName),
      m_IsThinking(other.m_IsThinking),
      m_OverridingName(other.m_OverridingName),
      m_IsNarrative(other.m_IsNarrative),
      m_Voice(other.m_Voice) {}

void Dialogue::Awake() {
  // Only the player thinks.
  if (!isPlayer()) m_IsThinking = false;
}

void Dialogue::Start() { OnDialogueStart(); }

void Dialogue::OnDialogueStart() {
  Dialogue* previous = GetLastDialogue(node(), editorIndex(), true);
  if (!previous) return;
  if (previous->m_IsNarrative != m_IsNarrative || previous->isPlayer() != isPlayer() ||
      previous->m_IsThinking != m_IsThinking || previous->m_CharacterName != m_CharacterName)
    return;
  animateStart = false;
  previous->SetFadeWhenDone(false);
}

void Dialogue::SetFadeWhenDone(bool fade) {
  // Keeps the line before a choice closing its box in whichever order the calls come: a later
  // request for no fade is refused here, and an earlier one is undone by MarkLastBeforeChoice.
  if (m_BeforeChoice && !fade) return;
  fadeWhenDone = fade;
}

void Dialogue::MarkLastBeforeChoice() {
  m_BeforeChoice = true;
  waitForClick = true;
  fadeWhenDone = true;
}

Dialogue* Dialogue::GetLastDialogue(const Node* node, int commandIndex, bool isblock) {
  return Walk(node, commandIndex - 1, -1, isblock);
}

// Starts at commandIndex itself, unlike the backward search: a line at position 3 finds itself
// with 3 and needs 4 to get the one after it.
Dialogue* Dialogue::GetNextDialogue(const Node* node, int commandIndex, bool isblock) {
  return Walk(node, commandIndex, 1, isblock);
}

void Dialogue::OnEnter() {
  // With showAlways off and showCount 1, the line shows while the count is 0 and is passed over
  // once it is 1. The count rises in OnProgressionPosted, not here.
  if (showAlways || m_ExecutionCount < showCount) {
    StartRoutine(ShowLine());
    return;
  }
  Continue();
}

engine::Routine Dialogue::ShowLine() {
  while (waitBeforeDisplay && m_Waiting) co_await engine::NextFrame{};
  // Both updates come before the fetch, so they happen even when no record is found and the line
  // stays unshown.
  Lanternfall::Stats::SetTextOrder(Lanternfall::Stats::textOrder() + 1);
  UpdateMaximumProgression();

  auto read = std::make_shared<DetailCommandReader::Record>();
  co_await DetailCommandReader::Read(itemId(), read);
  // Without its text the story stays on this line.
  auto record = *read;
  if (!record) co_return;
  m_storyText = record->storyText.value_or("");
  // An empty name in the record keeps the one from the story document, whereas the text above is
  // replaced even by an empty one.
  if (record->overridingName && !record->overridingName->empty()) m_OverridingName = *record->overridingName;

  auto assets = StoryServices::Current().assets;
  auto character = assets ? assets->GetCharacter(m_CharacterName.value_or("")) : nullptr;
  // The box may finish after this line is gone, so the callback holds a handle and does nothing
  // once that is empty.
  engine::Handle<Dialogue> self(this);
  auto complete = [self] {
    if (self) self->OnComplete();
  };
  if (m_IsNarrative) {
    NarrativeDialog* box = NarrativeDialog::GetNarrativeDialog();
    if (!box) co_return;
    box->gameObject()->SetActive(true);
    box->Say(m_storyText, character.get(), m_OverridingName, waitForClick, fadeWhenDone, animateStart, false, complete,
             isAfterChoice);
  } else {
    SayDialog* box = SayDialog::GetSayDialog();
    if (!box) co_return;
    box->gameObject()->SetActive(true);
    box->Say(m_storyText, character.get(), m_OverridingName, waitForClick, fadeWhenDone, animateStart, m_IsThinking,
             complete, isAfterChoice);
  }
  if (m_Voice && !m_Voice->empty()) {
    if (auto audio = StoryServices::Current().audio) audio->PlayBGM(*m_Voice, 0);
  }
}

void Dialogue::OnComplete() {
  if (m_Voice && !m_Voice->empty()) {
    if (auto audio = StoryServices::Current().audio) audio->StopBGM(*m_Voice, 0);
  }
  CheckSaveBeforeContinue();
}

void Dialogue::CheckSaveBeforeContinue() {
  engine::Handle<Dialogue> self(this);
  ReadCheck::Run(*this, 0, [self](DataPlayer::Result result) {
    if (self) self->OnProgressionPosted(result);
  });
}

void Dialogue::OnProgressionPosted(DataPlayer::Result result) {
  if (result == DataPlayer::OUT_OF_ENERGY) {
    ReadCheck::OpenEnergyShop();
    // Shown again, read again and checked again; not counted as shown.
    Continue(this);
    return;
  }
  // Counted before the story continues, because it may come back to this line and OnEnter then
  // compares the count with showCount.
  ++m_ExecutionCount;
  OnProgressionSaved();
}

void Dialogue::OnProgressionSaved() {
  ReadCheck::SendChapterEvent();
  Continue();
}

void Dialogue::OnPostProgressionError() { ReadCheck::ReloadGame(); }

Kestrix::BaseGame::Nullable<std::string> Dialogue::NextMaximumProgression(const std::string& stored, int32_t season,
                                                                         int32_t episode, int32_t commandId,
                                                                         int32_t stepNumber) {
  // An empty or unreadable stored value sets no limit, so the new one is returned.
  if (!stored.empty()) {
    static const engine::text::Regex pattern(MAX_PROGRESSION_REGEX);
    if (auto match = pattern.Match(stored)) {
      // Group 3, the command id, takes no part in the comparison. With S01E02C015T007 stored, step
      // 6 of the same episode gives none, step 7 is written again, and step 1 of episode 3
      // replaces it.
      const int32_t s = engine::text::ParseInt32(match->Text(1)).value_or(0);
      const int32_t e = engine::text::ParseInt32(match->Text(2)).value_or(0);
      const int32_t t = engine::text::ParseInt32(match->Text(4)).value_or(0);
      if (s > season || (s == season && e > episode) || (s == season && e == episode && t > stepNumber))
        return std::nullopt;
    }
  }
  return engine::text::Format("S{0:00}E{1:00}C{2:000}T{3:000}", season, episode, commandId, stepNumber);
}

void Dialogue::UpdateMaximumProgression() {
  Story* story = GetStory();
  if (!story) return;
  if (auto next = NextMaximumProgression(Lanternfall::Stats::maximumProgression(), story->season(), story->episode(),
                                         itemId(), story->stepNumber)) {
    Lanternfall::Stats::SetMaximumProgression(*next);
  }
}

std::string Dialogue::GetStandardText() const {
  // The name Bob and the text Hi become ";Bob;Hi", which SetStandardText splits back into the two.
  if (!m_OverridingName.empty()) return ";" + m_OverridingName + ";" + m_storyText;
  return m_storyText;
}

void Dialogue::SetStandardText(const std::string& standardText) {
  if (!standardText.empty() && standardText[0] == ';') {
    const size_t last = standardText.rfind(';');
    // A single leading semicolon gives last = 0 and encloses no name, so the whole string becomes
    // the text and the overriding name stays as it was.
    if (last > 0) {
      m_OverridingName = standardText.substr(1, last - 1);
      m_storyText = standardText.substr(last + 1);
      return;
    }
  }
  m_storyText = standardText;
}

std::string Dialogue::GetStringId() {
  const std::string name = m_CharacterName.value_or("");
  // Item 12 spoken by the player gets an id ending in ".12.You"; a line without a character ends
  // in a bare dot.
  const std::string speaker = name == kPlayerName ? "You" : name == "Anonymous_Chara" ? "Unknown" : name;
  return "DIALOGUE." + GetStoryLocalizationId() + "." + std::to_string(itemId()) + "." + speaker;
}

std::string Dialogue::GetSummary() const {
  std::string text = m_storyText;
  for (char& c : text) {
    if (c == '{') c = '<';
    if (c == '}') c = '>';
  }
  std::string label;
  // An extending line shows the prefix in place of its speaker. Otherwise the player renamed Bob
  // reads Player(Bob): "Hi", and a line without a character shows just the quoted text.
  if (extendPrevious) {
    label = "EXTEND: ";
  } else if (m_CharacterName && !m_CharacterName->empty()) {
    label = isPlayer() ? std::string(kPlayerName) : *m_CharacterName;
    if (!m_OverridingName.empty()) label += "(" + m_OverridingName + ")";
    label += ": ";
  }
  return label + "\"" + text + "\"";
}

std::string Dialogue::GetError() const {
  if (!m_CharacterName || m_CharacterName->empty()) return "No Character";
  // With a limit of 100, a length of 104 reports 4 and exactly 100 passes. A missing character is
  // reported first and hides this check.
  const int excess = Framework::Utils::StringUtils::RichTextLength(m_storyText) - FablerSettings::dialogueMaxCharacter();
  if (excess > 0) return engine::text::Format("The text is {0} character(s) too long.", excess);
  return "";
}

engine::Color Dialogue::GetButtonColor() const { return engine::Color32(47, 168, 152, 255).ToColor(); }

// Case is ignored for ASCII letters only, and the overriding name is not searched. An empty text
// matches every line, since find then returns 0.
bool Dialogue::Find(const std::string& text) const {
  const std::string needle = engine::text::AsciiToLower(text);
  return engine::text::AsciiToLower(m_storyText).find(needle) != std::string::npos ||
         engine::text::AsciiToLower(m_CharacterName.value_or("")).find(needle) != std::string::npos;
}

}  // namespace Framework
