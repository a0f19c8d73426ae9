#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "foundation/records/SerializableDataBase.h"
#include "storytool/stage/CharacterPosition.h"

namespace engine {
class Camera;
}

namespace Framework {

class Character;

// The stage's registry of story characters and keeper of its three slots:
// which slot a character takes, who makes room for whom, and the order of
// the steps of every enter and leave. One lives in the story scene.
//
// Each entry of the slot map has its bit in the taken flags and its
// character's position is that slot; the flags hold no other bits.
class CharacterManager : public engine::Component {
 public:
  using Callback = std::function<void()>;
  // In slot order (Middle, Left, Right), the order the snapshot keeps.
  using SlotMap = std::map<CharacterPosition, engine::Handle<Character>>;
  using Registry = std::map<std::string, engine::Handle<Character>>;

  CharacterManager() = default;
  // The scene's stage camera (the main camera when none) and the depth of
  // the slot plane in front of it.
  explicit CharacterManager(engine::Camera* stageCamera, float distance = 1.9f);
  CharacterManager(const CharacterManager& other);

  static CharacterManager* active() { return s_active.Get(); }

  const SlotMap& charactersOnScreen() const { return m_CharactersOnScreen; }
  const Registry& characters() const { return m_Characters; }
  engine::Camera* stageCamera() const { return m_StageCamera.Get(); }
  CharacterPosition characterFlags() const { return m_CharacterFlags; }

  void Initialize();
  // Middle, Left, Right or Offscreen; the zero vector for every other value.
  engine::Vector3 GetWorldPosition(CharacterPosition position) const;
  void CreateCharacters(const std::vector<std::string>& characterNames);
  void CreateCharacter(const std::string& characterName);
  void DestroyCharacter(const std::string& characterName);
  Character* GetCharacterInstance(const std::string& characterName) const;

  // The enter, placement and leave sequences. They return at once; a name
  // that is not registered is logged and completes without a change.
  void Show(const std::string& characterName, bool cameraMovement, Callback onComplete);
  void Show(Character* character, bool cameraMovement, Callback onComplete);
  void ShowImmediately(const std::string& characterName, CharacterPosition enterPosition);
  void Hide(const std::string& characterName, bool reposition, Callback onComplete);
  void Hide(Character* character, bool reposition, Callback onComplete);

  bool CheckPositions(CharacterPosition positions) const;
  // By the local depth of each character's transform, largest first; stable.
  static void SortCharacters(std::vector<Character*>& characters);

  // The slot of the next entering character for the taken flags; None when all are taken.
  static CharacterPosition EnterPosition(CharacterPosition taken);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine ShowInternal(engine::Handle<Character> character, bool cameraMovement, Callback onComplete);
  engine::Routine ShowImmediatelyInternal(engine::Handle<Character> character, CharacterPosition enterPosition);
  engine::Routine HideInternal(engine::Handle<Character> character, bool reposition, Callback onComplete);
  engine::Routine DeactivateHidden();
  engine::Routine StartRender(Character* character);
  void ReadSettings();
  void Register(CharacterPosition slot, Character* character);
  void Unregister(CharacterPosition slot);

  engine::Handle<engine::Camera> m_StageCamera;
  float m_Distance = 1.9f;
  float m_OffsetRatio = 0.25f;
  float m_MoveDuration = 0.5f;
  Registry m_Characters;
  CharacterPosition m_CharacterFlags = CharacterPosition::None;
  Kestrix::BaseGame::Nullable<std::array<engine::Vector3, 4>> m_Positions;
  SlotMap m_CharactersOnScreen;

  static inline engine::Handle<CharacterManager> s_active;
};

}  // namespace Framework
