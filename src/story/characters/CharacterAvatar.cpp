/*
 * Dresses a visible character and continues from the stage's callback; a missing or hidden one is
 * skipped and the story continues at once.
 */
#include "story/characters/CharacterAvatar.h"

#include "engine/device/Log.h"
#include "stage/characters/Character.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::CharacterAvatar, Framework::Command);

void CharacterAvatar::OnEnter() {
  Character* character = RegisteredCharacter();
  if (character && character->isVisible()) {
    engine::Log::Info("SetAvatar:" + Avatar.value_or(""));
    // The handle tests false once the command is gone, so a late callback does nothing.
    engine::Handle<CharacterAvatar> self = this;
    character->SetAvatarAndAdornments(Avatar.value_or(""), Props(Adornment), [self] {
      if (self) self->Continue();
    });
    return;
  }
  if (character) engine::Log::Warning("Setting avatar on a non visible character");
  Continue();
}

}  // namespace Framework
