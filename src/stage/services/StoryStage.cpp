/*
 * Passes stage requests on to the active CharacterManager, to the Character functions that take a
 * name, or to the current Background, and keeps no state of its own. Optional arguments that are
 * unset become empty strings or an empty list on the way. Without a manager the first two methods
 * log an error and do nothing, while a blur request without a background is dropped silently.
 */
#include "stage/services/StoryStage.h"

#include "engine/device/Log.h"
#include "stage/background/Background.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterManager.h"

namespace Framework {

namespace {

// Looks the manager up afresh at each call, so none is cached here. The caller must skip its work
// on null.
CharacterManager* Manager(const char* what) {
  CharacterManager* manager = CharacterManager::active();
  if (!manager) engine::Log::Error(std::string(what) + ": there is no character manager.");
  return manager;
}

}  // namespace

void StoryStage::Initialize() {
  if (CharacterManager* manager = Manager("Initialize")) manager->Initialize();
}

void StoryStage::ShowImmediately(const std::string& characterName, CharacterPosition position) {
  if (CharacterManager* manager = Manager("ShowImmediately")) manager->ShowImmediately(characterName, position);
}

void StoryStage::SetAvatarAndAdornments(const std::string& characterName,
                                        const Kestrix::BaseGame::Nullable<std::string>& avatar,
                                        const Kestrix::BaseGame::Nullable<Names>& adornments) {
  Character::Names props;
  if (adornments) {
    // An unset entry stays in the list as an empty string, which keeps the count and order.
    for (const auto& a : *adornments) props.push_back(a.value_or(""));
  }
  Character::SetAvatarAndAdornments(characterName, avatar.value_or(""), props);
}

void StoryStage::SetExpression(const std::string& characterName,
                               const Kestrix::BaseGame::Nullable<std::string>& expression) {
  Character::SetExpression(characterName, expression.value_or(""));
}

void StoryStage::SetZoom(const std::string& characterName, const Kestrix::BaseGame::Nullable<std::string>& zoom,
                         float time, bool useAlpha, bool zoomBackground) {
  Character::SetZoom(characterName, zoom.value_or(""), time, useAlpha, zoomBackground);
}

void StoryStage::UpdateBlurStatus(bool blur) {
  if (Background* background = Background::instance()) background->UpdateBlurStatus(blur);
}

}  // namespace Framework
