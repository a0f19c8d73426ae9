#include "stage/characters/CharacterManager.h"

namespace Framework {

void CharacterManager::Awake() {
  if (!s_active) s_active = this;
}

void CharacterManager::OnDestroy() {
  if (s_active.Get() == this) s_active.Reset();
}

}  // namespace Framework
