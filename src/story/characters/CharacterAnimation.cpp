/*
 * Plays the named animation on the registered character, if there is one, and continues in the
 * same call without waiting for it.
 */
#include "story/characters/CharacterAnimation.h"

#include "stage/characters/Character.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::CharacterAnimation, Framework::Command);

void CharacterAnimation::OnEnter() {
  if (Character* character = RegisteredCharacter()) character->PlayAnimation(m_AnimationName.value_or(""));
  Continue();
}

}  // namespace Framework
