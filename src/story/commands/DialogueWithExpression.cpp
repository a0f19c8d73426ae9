/*
 * Adds a facial expression to the ordinary dialogue command. The base class runs first on entry,
 * then the expression is put on the speaker if the stage has that character visible; otherwise the
 * line plays as plain dialogue.
 */
#include "story/commands/DialogueWithExpression.h"

#include "engine/text/Format.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterManager.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::DialogueWithExpression, Framework::Dialogue);

void DialogueWithExpression::OnEnter() {
  Dialogue::OnEnter();
  CharacterManager* manager = CharacterManager::active();
  Character* speaker = manager && m_CharacterName ? manager->GetCharacterInstance(*m_CharacterName) : nullptr;
  if (speaker && speaker->isVisible() && !Expression.empty()) speaker->SetExpression(Expression, Character::Callback());
}

std::string DialogueWithExpression::GetSummary() const {
  if (!m_CharacterName || m_CharacterName->empty()) return "";
  std::string summary = Dialogue::GetSummary();
  // The player's own line keeps the base summary; for another speaker named Ann with expression
  // smile, ",Ann is smile" is appended.
  if (!isPlayer()) summary = engine::text::Format("{0}{1}", summary,
                                                  engine::text::Format(",{0} is {1}", *m_CharacterName, Expression));
  return summary;
}

engine::Color DialogueWithExpression::GetButtonColor() const { return engine::Color32(108, 186, 160, 255).ToColor(); }

}  // namespace Framework
