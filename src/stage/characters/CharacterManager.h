#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "storytool/stage/CharacterPosition.h"

namespace Framework {

class Character;

// The stage's registry of story characters and keeper of its three slots.
class CharacterManager : public engine::Component {
 public:
  using SlotMap = std::map<CharacterPosition, engine::Handle<Character>>;

  CharacterManager() = default;
  CharacterManager(const CharacterManager& other) : engine::Component(other) {}

  static CharacterManager* active() { return s_active.Get(); }
  // The characters on screen by slot, in slot order (Middle, Left, Right).
  const SlotMap& charactersOnScreen() const { return m_CharactersOnScreen; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  SlotMap m_CharactersOnScreen;
  static inline engine::Handle<CharacterManager> s_active;
};

}  // namespace Framework
