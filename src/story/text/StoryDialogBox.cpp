/*
 * Turns a line of story text and its speaker into one say request and hands it to the speech
 * bubble. SayLine first lets SetCharacter note the speaker, bring stage characters forward or back
 * and choose the bubble's placement, then fills in the rest of m_CachedParameters and calls Say.
 * The speaker's name is remembered between calls, so UpdateCharacterName can change the shown name
 * later without being told who speaks. Names and texts pass through NameTags::Replace before they
 * reach the bubble.
 */
#include "story/text/StoryDialogBox.h"

#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "localization/manager/LocalizableString.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterManager.h"
#include "story/services/StoryServices.h"
#include "story/text/NameTags.h"
#include "story/text/SpeechBubble.h"
#include "story/text/Writer.h"
#include "storytool/stage/ICharacterDefinition.h"

namespace Framework {

// Only the bubble reference is carried over; the speaker, the cached request and the writer start
// afresh, and Awake looks up the copy's own writer.
StoryDialogBox::StoryDialogBox(const StoryDialogBox& other)
    : engine::Component(other), m_SpeechBubble(other.m_SpeechBubble) {}

void StoryDialogBox::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_SpeechBubble);
  map.Remap(m_Writer);
}

void StoryDialogBox::Awake() {
  if (!m_Writer) m_Writer = gameObject()->GetComponentInChildren<Writer>(true);
}

void StoryDialogBox::UpdateCharacterName(const std::string& overrideName) {
  auto assets = StoryServices::Current().assets;
  auto character = assets ? assets->GetCharacter(m_SpeakingCharacterName) : nullptr;
  // An unknown speaker leaves the shown name as it is, even when overrideName holds one.
  if (!character) return;
  const std::string name = overrideName.empty() ? LocalizableString(character->firstNameId()).localized() : overrideName;
  if (SpeechBubble* b = bubble()) b->UpdateCharacterName(NameTags::Replace(name));
}

void StoryDialogBox::SetOverrideText(const std::string& text, bool isPlayer) {
  if (SpeechBubble* b = bubble()) b->UpdateText(NameTags::Replace(text), isPlayer);
}

void StoryDialogBox::SayLine(const std::string& text, const ICharacterDefinition* character,
                             const std::string& overrideName, bool waitForInput, bool fadeWhenDone, bool animateStart,
                             bool isThinking, bool wrapThought, Completion onComplete, bool isAfterChoice,
                             bool sayBox) {
  // Must come first: it writes the cached name, in which the next step replaces the tags.
  SetCharacter(character, overrideName, sayBox);
  m_CachedParameters.name = NameTags::Replace(m_CachedParameters.name);
  // The brackets go on before the tags are replaced; the thought Hmm is said as (Hmm).
  const std::string shown = wrapThought && isThinking ? "(" + text + ")" : text;
  m_CachedParameters.text = NameTags::Replace(shown);
  m_CachedParameters.waitForInput = waitForInput;
  m_CachedParameters.fadeWhenDone = fadeWhenDone;
  m_CachedParameters.animateStart = animateStart;
  m_CachedParameters.isThinking = isThinking;
  m_CachedParameters.onComplete = std::move(onComplete);
  m_CachedParameters.isAfterChoice = isAfterChoice;
  if (SpeechBubble* b = bubble()) b->Say(m_CachedParameters);
}

void StoryDialogBox::SetCharacter(const ICharacterDefinition* character, const std::string& overrideName,
                                  bool sayBox) {
  // Without a named speaker nobody on stage moves, and the request keeps its bubble type.
  if (!character || character->name().empty()) {
    m_SpeakingCharacterName.clear();
    return;
  }
  const std::string speaker = character->name();
  m_SpeakingCharacterName = speaker;

  CharacterManager* manager = CharacterManager::active();
  std::vector<Character*> onScreen;
  if (manager) {
    for (const auto& [slot, handle] : manager->charactersOnScreen()) {
      // Handles that no longer lead to a character are left out, so they don't count towards
      // several.
      if (Character* c = handle.Get()) onScreen.push_back(c);
    }
  }
  const bool several = onScreen.size() > 1;
  for (Character* c : onScreen) {
    // A character alone on screen comes forward even when someone else speaks. With two or more,
    // only the speaker does and the others step back.
    if (!several || c->sourceDataName() == speaker) {
      c->MoveToForeground();
      c->SetMain();
    } else {
      c->MoveToBackground();
      c->SetMinor();
    }
  }

  SpeechBubbleType type = SpeechBubbleType::NPC_Left;
  if (character->isPlayer()) {
    type = SpeechBubbleType::Player;
  } else if (sayBox && !several) {
    type = SpeechBubbleType::NPC_Left;
  } else {
    // A speaker without a stage character stands off screen.
    Character* instance = manager ? manager->GetCharacterInstance(speaker) : nullptr;
    const CharacterPosition slot = instance ? instance->position() : CharacterPosition::None;
    switch (slot) {
      case CharacterPosition::None:
      case CharacterPosition::Offscreen:
        type = SpeechBubbleType::NPC_OS_Left;
        break;
      case CharacterPosition::Middle:
        type = SpeechBubbleType::NPC;
        break;
      case CharacterPosition::Right:
        type = SpeechBubbleType::NPC_Right;
        break;
      default:
        type = SpeechBubbleType::NPC_Left;
        break;
    }
  }
  m_CachedParameters.type = type;
  m_CachedParameters.name =
      overrideName.empty() ? LocalizableString(character->firstNameId()).localized() : overrideName;
}

}  // namespace Framework
