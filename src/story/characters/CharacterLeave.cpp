#include "story/characters/CharacterLeave.h"

#include <memory>

#include "stage/background/Background.h"
#include "stage/characters/CharacterManager.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::CharacterLeave, Framework::Command);

void CharacterLeave::OnEnter() {
  if (name().empty() || !RegisteredCharacter()) {
    Continue();
    return;
  }
  // A leave that ends at once (the character was not on screen) still has the
  // blur updated before the next command starts.
  auto starting = std::make_shared<bool>(true);
  auto endedEarly = std::make_shared<bool>(false);
  engine::Handle<CharacterLeave> self = this;
  CharacterManager::active()->Hide(name(), Reposition, [self, starting, endedEarly] {
    if (*starting) {
      *endedEarly = true;
    } else if (self) {
      self->Continue();
    }
  });
  *starting = false;
  if (Background* background = Background::instance()) background->UpdateBlurStatus(false);
  if (*endedEarly) Continue();
}

}  // namespace Framework
