/*
 * Runs a multiple-choice menu and turns the pick into a posted story decision. OnEnter starts
 * OptionRoutine, which reads the option texts and fills the menu; the menu calls back into
 * SelectChoice, which runs the read check. The result reaches OnProgressionPosted, which either
 * offers this command again or moves on. Targets and texts are parallel lists, so one index stands
 * for the target, the text and the recorded pick.
 */
#include "story/commands/Choice.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "engine/text/TextHelpers.h"
#include "game/facade/DataCenter.h"
#include "story/commands/DetailCommandReader.h"
#include "story/commands/Dialogue.h"
#include "story/commands/ReadCheck.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/text/MenuDialog.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::Choice, Framework::Link);

using Lanternfall::Data::DataPlayer;

// m_SelectedIndex is left out, so a copy starts at -1, with no pick made.
Choice::Choice(const Choice& other)
    : Link(other),
      m_SetMenuDialog(other.m_SetMenuDialog),
      m_SelectionDuration(other.m_SelectionDuration),
      m_Texts(other.m_Texts) {}

void Choice::Start() {
  for (const auto& target : m_TargetNodes) {
    if (Dialogue* first = Dialogue::GetNextDialogue(target.Get(), 0)) first->isAfterChoice = true;
  }
  if (Dialogue* last = Dialogue::GetLastDialogue(node(), editorIndex())) {
    last->MarkLastBeforeChoice();
    return;
  }
  // First in its node: the last line of each node that leads here.
  if (!node()) return;
  // Goes back one node only, not further up the graph. For an input node with 4 commands the
  // search is given index 3, its last entry.
  for (const auto& input : node()->inputNodeList()) {
    const Node* n = input.Get();
    if (!n) continue;
    const int count = static_cast<int>(n->commandList().size());
    if (Dialogue* last = Dialogue::GetLastDialogue(n, count - 1)) last->MarkLastBeforeChoice();
  }
}

void Choice::OnEnter() {
  if (m_SetMenuDialog) MenuDialog::SetActiveMenuDialog(m_SetMenuDialog.Get());
  ShowChoices();
}

void Choice::ShowChoices() { StartRoutine(OptionRoutine()); }

engine::Routine Choice::OptionRoutine() {
  auto read = std::make_shared<DetailCommandReader::Record>();
  co_await DetailCommandReader::Read(itemId(), read);
  auto record = *read;
  if (!record) co_return;
  m_Texts.clear();
  if (record->texts) {
    for (const auto& text : *record->texts) m_Texts.push_back(text.value_or(""));
  }
  MenuDialog* menu = MenuDialog::GetMenuDialog();
  if (!menu) co_return;
  menu->gameObject()->SetActive(true);
  engine::Handle<Choice> self(this);
  engine::Handle<MenuDialog> shown(menu);
  for (size_t i = 0; i < m_TargetNodes.size(); ++i) {
    Node* target = m_TargetNodes[i].Get();
    // Empty targets are skipped without renumbering: with targets A, none, C, the option for C
    // keeps index 2 and takes the third text.
    if (!target) continue;
    // The wait that ends each round lets other code run, so the menu may be gone when the next
    // round begins.
    if (!shown) co_return;
    const std::string text = i < m_Texts.size() ? m_Texts[i] : std::string();
    shown->AddOption(
        text, target, static_cast<int>(i), [self](int index) { return self && self->SelectChoice(index); },
        m_SelectionDuration);
    co_await engine::WaitForSeconds(displayIntervalDelay());
  }
}

bool Choice::SelectChoice(int index) {
  m_SelectedIndex = static_cast<int16_t>(index);
  if (Story* story = GetStory()) {
    Lanternfall::Data::DataCenter::Instance().PreReadDetailCommand(story->season(), story->episode(), itemId(), index);
  }
  // Shared with the callback, which may outlive this call. The return value reflects only a result
  // delivered before Run returns; otherwise it is still false.
  auto passed = std::make_shared<bool>(false);
  engine::Handle<Choice> self(this);
  ReadCheck::Run(*this, index, [self, passed](DataPlayer::Result result) {
    *passed = result != DataPlayer::OUT_OF_ENERGY;
    if (self) self->OnProgressionPosted(result);
  });
  return *passed;
}

void Choice::OnProgressionPosted(DataPlayer::Result result) {
  // Continue(this) names this same command as the next one, and SelectChoice reports false for
  // this result, so the picked target does not start.
  if (result == DataPlayer::OUT_OF_ENERGY) {
    ReadCheck::OpenEnergyShop();
    // Offered again after the shop, as a line is shown again.
    Continue(this);
    return;
  }
  OnProgressionSaved();
}

void Choice::OnProgressionSaved() {
  // The event goes out first because Continue may start the next command before it returns.
  ReadCheck::SendChapterEvent();
  Continue();
}

void Choice::OnPostProgressionError() { ReadCheck::ReloadGame(); }

std::string Choice::GetStandardText() const {
  std::string out;
  for (size_t i = 0; i < m_Texts.size(); ++i) out += (i ? ";" : "") + m_Texts[i];
  return out;
}

// Splits at ';' into the existing options and never changes their number, so the texts themselves
// must not contain ';'. With options A, B, C the input "X;Y" gives X, Y, C: the search for a
// second ';' fails, Y takes the rest and the loop stops. Surplus pieces are dropped.
void Choice::SetStandardText(const std::string& standardText) {
  size_t start = 0;
  for (size_t i = 0; i < m_Texts.size(); ++i) {
    const size_t cut = standardText.find(';', start);
    m_Texts[i] = standardText.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
}

std::string Choice::GetStringId() { return "CHOICE." + GetStoryLocalizationId() + "." + std::to_string(itemId()); }

std::string Choice::OptionSummary(size_t index) const {
  Node* target = m_TargetNodes[index].Get();
  const std::string text = index < m_Texts.size() ? m_Texts[index] : std::string();
  return engine::text::Format("\"{0}\" -> [{1}]\n", text, target ? target->nodeName() : std::string("NO TARGET"));
}

std::string Choice::GetSummary() const {
  std::string out;
  for (size_t i = 0; i < m_TargetNodes.size(); ++i) out += OptionSummary(i);
  return out;
}

std::string Choice::GetError() const {
  for (const auto& target : m_TargetNodes) {
    if (!target) return "There is no target node";
  }
  return "";
}

engine::Color Choice::GetButtonColor() const { return engine::Color32(124, 194, 149, 255).ToColor(); }

// Ignores ASCII case; an empty search text matches as soon as there is one option.
bool Choice::Find(const std::string& text) const {
  const std::string needle = engine::text::AsciiToLower(text);
  for (const auto& option : m_Texts) {
    if (engine::text::AsciiToLower(option).find(needle) != std::string::npos) return true;
  }
  return false;
}

}  // namespace Framework
