/*
 * Changes the face of a visible character and continues from the stage's callback. A missing or
 * hidden character is left alone and the story continues at once.
 */
#include "story/characters/CharacterExpression.h"

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "stage/characters/Character.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::CharacterExpression, Framework::Command);

void CharacterExpression::OnEnter() {
  Character* character = RegisteredCharacter();
  if (character && character->isVisible()) {
    // Guards the callback: if the command is destroyed first, nothing is continued.
    engine::Handle<CharacterExpression> self = this;
    character->SetExpression(Expression.value_or(""), [self] {
      if (self) self->Continue();
    });
    return;
  }
  if (character) engine::Log::Warning("Setting expression on a non visible character");
  Continue();
}

std::string CharacterExpression::GetSummary() const {
  return engine::text::Format("{0} is {1}", DisplayName("???"), Expression.value_or(""));
}

}  // namespace Framework
