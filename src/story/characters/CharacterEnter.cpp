/*
 * Sets the zoom, asks the manager to show the character, then applies face, clothing, props and
 * animation without waiting for the arrival. The story continues from the callback of Show, after
 * a further wait. An empty or unregistered name skips all of this and continues at once.
 */
#include "story/characters/CharacterEnter.h"

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "engine/text/TextHelpers.h"
#include "stage/background/Background.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterManager.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::CharacterEnter, Framework::Command);

void CharacterEnter::OnEnter() {
  if (name().empty()) {
    engine::Log::Error("No Character was set.");
    Continue();
    return;
  }
  // A character found here also proves that there is an active manager, which the call to Show
  // below uses without a check.
  if (!RegisteredCharacter()) {
    Continue();
    return;
  }
  Character::SetZoom(name(), Zoom.value_or(""), 0, false, false);
  engine::Handle<CharacterEnter> self = this;
  CharacterManager::active()->Show(name(), m_Director, [self] {
    // The wait starts at the callback, not at the call to Show, and is dropped if the command is
    // gone by then.
    if (self) self->StartRoutine(self->ContinueAfter(kArrivalWait));
  });
  Character::SetExpression(name(), Expression.value_or(""));
  Character::SetAvatarAndAdornments(name(), Avatar.value_or(""), Props(Adornment));
  Character::PlayAnimation(name(), m_AnimationName.value_or(""));
  if (Background* background = Background::instance()) background->UpdateBlurStatus(true);
}

std::string CharacterEnter::GetSummary() const {
  // A missing and an empty name both leave this part out, so the dereference below happens only
  // when there is a value.
  const std::string animation = m_AnimationName.value_or("").empty()
                                    ? std::string()
                                    : engine::text::Format(" playing {0}", *m_AnimationName);
  const std::string directed =
      m_Director ? engine::text::Format("Director with {0}", m_DirectorParams.value_or("")) : std::string();
  return engine::text::Format("{0} enter with {1} cloth in {2} face zoom with {3} {4}.{5}", DisplayName("None"),
                              Avatar.value_or(""), Expression.value_or(""), Zoom.value_or(""), animation, directed);
}

engine::Color CharacterEnter::GetButtonColor() const { return StageColor(); }

// Looks in the definition name and ignores ASCII case, so "ann" finds "Anna". An empty text
// matches every character.
bool CharacterEnter::Find(const std::string& text) const {
  return engine::text::AsciiToLower(name()).find(engine::text::AsciiToLower(text)) != std::string::npos;
}

}  // namespace Framework
