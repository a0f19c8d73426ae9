/*
 * Places story characters in three on-screen slots and one off-screen spot, and runs their
 * entrances and exits. The flags in m_CharacterFlags and the map m_CharactersOnScreen describe the
 * same occupancy and must change together, while m_Characters finds a character by name whether it
 * is shown or not. Initialize has to run before characters are created or moved, because it
 * computes the world positions of the slots. Entrances and exits are routines that first wait for
 * the shared render, then choose or free slots and start the moves, so occupancy can change during
 * the wait.
 */
#include "stage/characters/CharacterManager.h"

#include <utility>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterData.h"
#include "stage/render/RenderCharacter.h"
#include "stage/services/StageAssets.h"
#include "stage/services/StageLayers.h"
#include "storytool/settings/FablerSettings.h"

namespace Framework {

namespace {

using P = CharacterPosition;

void Call(const CharacterManager::Callback& callback) {
  if (callback) callback();
}

// Gives the index into m_Positions, so this order must match the array built in Initialize. None
// and combined flags have no single place and give -1.
int SlotIndex(P position) {
  switch (position) {
    case P::Middle: return 0;
    case P::Left: return 1;
    case P::Right: return 2;
    case P::Offscreen: return 3;
    default: return -1;
  }
}

}  // namespace

CharacterManager::CharacterManager(engine::Camera* stageCamera, float distance)
    : m_StageCamera(stageCamera), m_Distance(distance) {}

// Takes over the camera and the distance alone; the characters and slot occupancy of the source
// are not copied.
CharacterManager::CharacterManager(const CharacterManager& other)
    : engine::Component(other), m_StageCamera(other.m_StageCamera), m_Distance(other.m_Distance) {}

// Points the camera handle of a cloned manager at the cloned camera where the map holds one.
void CharacterManager::RemapReferences(const engine::CloneMap& map) { map.Remap(m_StageCamera); }

// Maps the slots in use to the slot the next character takes. An empty stage gives Middle, Middle
// taken gives Left, both sides taken give Middle. None means there is no room, and so does a
// combination the table does not list.
CharacterPosition CharacterManager::EnterPosition(CharacterPosition taken) {
  static const std::map<P, P> table = {
      {P::None, P::Middle},        {P::Middle, P::Left},         {P::Left, P::Right},
      {P::Right, P::Left},         {P::LeftMiddle, P::Right},    {P::RightMiddle, P::Left},
      {P::SidePositions, P::Middle}, {P::CenterPositions, P::None},
  };
  auto it = table.find(taken);
  return it == table.end() ? P::None : it->second;
}

void CharacterManager::ReadSettings() {
  m_OffsetRatio = FablerSettings::sidePositionsOffsetRatio();
  m_MoveDuration = FablerSettings::characterMoveDuration();
}

void CharacterManager::Awake() {
  // The first manager to awake stays the active one; later ones leave it in place.
  if (!s_active) s_active = this;
  ReadSettings();
  if (engine::Camera* camera = m_StageCamera.Get()) {
    camera->set_clearFlags(engine::CameraClearFlags::Nothing);
    camera->set_orthographicSize(5);
    camera->set_farClipPlane(5);
    // A mask with a single bit, so this camera draws the character layer and no other.
    camera->set_cullingMask(1 << StageLayers::Character());
  }
}

void CharacterManager::Start() { StartRoutine(DeactivateHidden()); }

// Waits one frame, then switches off the objects of characters that are not visible by that time.
// Handles whose character is gone are skipped.
engine::Routine CharacterManager::DeactivateHidden() {
  co_await engine::NextFrame{};
  for (auto& [name, handle] : m_Characters) {
    Character* character = handle.Get();
    if (character && !character->isVisible()) character->gameObject()->SetActive(false);
  }
}

void CharacterManager::OnDestroy() {
  // A manager that never became the active one must not clear the entry of the one that did.
  if (s_active.Get() == this) s_active.Reset();
}

// Needs a camera, either the given one or the main one. Without it the function logs and leaves
// m_Positions as it was. Settings are read again here, so the offset ratio is current when the
// slots are computed.
void CharacterManager::Initialize() {
  if (!m_StageCamera) m_StageCamera = engine::Camera::main();
  ReadSettings();
  engine::Camera* camera = m_StageCamera.Get();
  if (!camera) {
    engine::Log::Error("The character manager has no stage camera to place its slots with.");
    return;
  }
  const float r = m_OffsetRatio;
  // The order is middle, left, right, off screen, as in SlotIndex. Viewport x runs from 0 to 1
  // across the view, so a ratio of 0.25 puts the sides at 0.25 and 0.75, and x = 2 lies a full
  // view width beyond the right edge.
  m_Positions = std::array<engine::Vector3, 4>{
      camera->transform()->TransformPoint({0, 0, m_Distance}),
      camera->ViewportToWorldPoint({0.5f - r, 0.5f, m_Distance}),
      camera->ViewportToWorldPoint({0.5f + r, 0.5f, m_Distance}),
      camera->ViewportToWorldPoint({2, 0.5f, m_Distance}),
  };
}

// Before Initialize this logs and returns the zero vector. A position without a single slot also
// gives zero, but without a log entry.
engine::Vector3 CharacterManager::GetWorldPosition(CharacterPosition position) const {
  if (!m_Positions) {
    engine::Log::Error("The character positions have not been initialized yet.");
    return engine::Vector3::zero();
  }
  const int index = SlotIndex(position);
  return index < 0 ? engine::Vector3::zero() : (*m_Positions)[index];
}

void CharacterManager::CreateCharacters(const std::vector<std::string>& characterNames) {
  for (const std::string& name : characterNames) CreateCharacter(name);
}

void CharacterManager::CreateCharacter(const std::string& characterName) {
  const auto& assets = StageAssets::Current().characters;
  std::shared_ptr<const CharacterData> data = assets ? assets->GetCharacter(characterName) : nullptr;
  if (!data) {
    engine::Log::Error("No character definition \"" + characterName + "\" is loaded; no stage character is made.");
    return;
  }
  // The player's own character gets no stage object, and a name that already exists keeps its
  // first instance.
  if (data->isPlayer() || m_Characters.count(characterName)) return;
  engine::GameObject* object = engine::GameObject::Create(data->name());
  Character* character = object->AddComponent<Character>();
  if (!character) return;
  character->Load(data);
  m_Characters[characterName] = character;
  object->transform()->SetParent(transform(), false);
  // Parks the new character at the off-screen point while its position stays None, which marks it
  // as never having entered; HideInternal refuses to take it off in that state.
  character->MoveTo(P::None, GetWorldPosition(P::Offscreen), 0, nullptr, false);
}

// Removes the character from the name map and frees its slot before the object is destroyed. An
// unknown name does nothing.
void CharacterManager::DestroyCharacter(const std::string& characterName) {
  auto it = m_Characters.find(characterName);
  if (it == m_Characters.end()) return;
  Character* character = it->second.Get();
  m_Characters.erase(it);
  if (!character) return;
  auto slot = m_CharactersOnScreen.find(character->position());
  // The slot is freed when it really holds this character, so another one standing there keeps its
  // place.
  if (slot != m_CharactersOnScreen.end() && slot->second.Get() == character) {
    m_CharacterFlags = m_CharacterFlags & ~slot->first;
    m_CharactersOnScreen.erase(slot);
  }
  engine::Object::Destroy(character->gameObject());
}

Character* CharacterManager::GetCharacterInstance(const std::string& characterName) const {
  auto it = m_Characters.find(characterName);
  return it == m_Characters.end() ? nullptr : it->second.Get();
}

// Replaces whoever the map held for this slot, so callers make sure it is free or has been
// vacated.
void CharacterManager::Register(CharacterPosition slot, Character* character) {
  m_CharactersOnScreen[slot] = character;
  m_CharacterFlags = m_CharacterFlags | slot;
}

void CharacterManager::Unregister(CharacterPosition slot) {
  m_CharactersOnScreen.erase(slot);
  m_CharacterFlags = m_CharacterFlags & ~slot;
}

// Returns an empty routine when there is no render image or no character. The foreground state is
// read here, so depth changes meant for the render must come before this call.
engine::Routine CharacterManager::StartRender(Character* character) {
  RenderCharacter* render = RenderCharacter::GetRenderCharacter();
  if (!render || !character) return {};
  const auto& data = character->data();
  return render->StartRenderRoutine(m_StageCamera.Get(), character->transform(), character->isInForeground(),
                                    data ? data->blendColor : engine::Color{});
}

void CharacterManager::Show(const std::string& characterName, bool cameraMovement, Callback onComplete) {
  Character* character = GetCharacterInstance(characterName);
  if (!character) {
    engine::Log::Error("Show: no character \"" + characterName + "\" is on the stage.");
    // The callback runs on this failure too, so a story step waiting for the entrance can go on.
    Call(onComplete);
    return;
  }
  Show(character, cameraMovement, std::move(onComplete));
}

void CharacterManager::Show(Character* character, bool cameraMovement, Callback onComplete) {
  if (!character) {
    Call(onComplete);
    return;
  }
  StartRoutine(ShowInternal(character, cameraMovement, std::move(onComplete)));
}

// Takes a handle because the character may be destroyed while the routine waits; the raw pointer
// is fetched again after the wait.
engine::Routine CharacterManager::ShowInternal(engine::Handle<Character> handle, bool cameraMovement,
                                               Callback onComplete) {
  Character* character = handle.Get();
  if (IsOnScreen(character->position())) {
    engine::Log::Error("Character is already on screen.");
    Call(onComplete);
    co_return;
  }
  // A fourth character has no slot: refused before anything shows, so the
  // slot bookkeeping stays true and the story still goes on.
  if (EnterPosition(m_CharacterFlags) == P::None) {
    engine::Log::Error("All three slots are taken; \"" + character->sourceDataName() + "\" cannot enter.");
    Call(onComplete);
    co_return;
  }
  character->MoveToForeground();
  character->SetMain();
  engine::Routine render = StartRender(character);
  co_await std::move(render);
  character = handle.Get();
  if (!character) co_return;
  // Asked again because another entrance may have taken a slot during the wait. On refusal the
  // render started above has to be ended here, since no move follows.
  const P target = EnterPosition(m_CharacterFlags);
  if (target == P::None) {
    engine::Log::Error("All three slots are taken; \"" + character->sourceDataName() + "\" cannot enter.");
    if (RenderCharacter* image = RenderCharacter::GetRenderCharacter()) image->EndRender();
    Call(onComplete);
    co_return;
  }
  character->Show();
  const float d = m_MoveDuration;
  // A character alone in the middle makes room first. The newcomer's target is then Left, so side
  // becomes Right: the middle one moves right, the flags become Right, and registering the
  // newcomer brings them to both sides.
  if (m_CharacterFlags == P::Middle) {
    if (Character* middle = m_CharactersOnScreen[P::Middle].Get()) {
      const P side = ~target & P::SidePositions;
      middle->MoveToBackground();
      middle->MoveTo(side, GetWorldPosition(side), d, nullptr, false);
      m_CharactersOnScreen.erase(P::Middle);
      m_CharactersOnScreen[side] = middle;
      m_CharacterFlags = side;
    }
  }
  // The newcomer is not registered yet, so this loop sends back the others and leaves it in front.
  for (auto& [slot, other] : m_CharactersOnScreen) {
    if (Character* c = other.Get()) c->MoveToBackground();
  }
  character->MoveTo(target, GetWorldPosition(target), d, std::move(onComplete), cameraMovement);
  Register(target, character);
}

// Places a character in a given slot with a move of zero duration, as when a save is restored.
// Exactly one of the three on-screen slots is accepted, and it must be free; otherwise the request
// is logged and nothing changes.
void CharacterManager::ShowImmediately(const std::string& characterName, CharacterPosition enterPosition) {
  Character* character = GetCharacterInstance(characterName);
  if (!character) {
    engine::Log::Error("ShowImmediately: no character \"" + characterName + "\" is on the stage.");
    return;
  }
  // A damaged save may name a slot that is taken or no single on-screen slot.
  const bool oneSlot = enterPosition == P::Middle || enterPosition == P::Left || enterPosition == P::Right;
  if (!oneSlot || CheckPositions(enterPosition)) {
    engine::Log::Error("ShowImmediately: \"" + characterName + "\" cannot be placed in slot " +
                       std::to_string(static_cast<int>(enterPosition)) + "; it stays off the stage.");
    return;
  }
  StartRoutine(ShowImmediatelyInternal(character, enterPosition));
}

engine::Routine CharacterManager::ShowImmediatelyInternal(engine::Handle<Character> handle, P enterPosition) {
  Character* character = handle.Get();
  if (IsOnScreen(character->position())) {
    engine::Log::Error("Character is already on screen.");
    // It moves to the new slot; its old one is freed so it stands in one only.
    auto old = m_CharactersOnScreen.find(character->position());
    // Compares the holder as well, so a slot that now belongs to someone else is not freed.
    if (old != m_CharactersOnScreen.end() && old->second.Get() == character) Unregister(old->first);
  }
  character->MoveToForeground();
  character->SetMain();
  // Claimed before the wait, unlike in ShowInternal, so the slot already counts as taken while the
  // render starts.
  Register(enterPosition, character);
  engine::Routine render = StartRender(character);
  co_await std::move(render);
  character = handle.Get();
  if (!character) co_return;
  character->Show();
  for (auto& [slot, other] : m_CharactersOnScreen) {
    if (Character* c = other.Get()) c->MoveToBackground();
  }
  character->MoveTo(enterPosition, GetWorldPosition(enterPosition), 0, nullptr, false);
}

void CharacterManager::Hide(const std::string& characterName, bool reposition, Callback onComplete) {
  Character* character = GetCharacterInstance(characterName);
  if (!character) {
    engine::Log::Error("Hide: no character \"" + characterName + "\" is on the stage.");
    Call(onComplete);
    return;
  }
  Hide(character, reposition, std::move(onComplete));
}

void CharacterManager::Hide(Character* character, bool reposition, Callback onComplete) {
  if (!character) {
    Call(onComplete);
    return;
  }
  StartRoutine(HideInternal(character, reposition, std::move(onComplete)));
}

engine::Routine CharacterManager::HideInternal(engine::Handle<Character> handle, bool reposition,
                                               Callback onComplete) {
  Character* character = handle.Get();
  const P slot = character->position();
  // None means the character was created but never entered, and the Offscreen bit means it has
  // already left.
  if (slot == P::None || (slot & P::Offscreen) != P::None) {
    Call(onComplete);
    engine::Log::Error(character->sourceDataName() + " cannot leave since the character did not came in the first place!");
    co_return;
  }
  // Runs at the end of the exit move. The handle is checked again because the character may be
  // gone by then.
  Callback finalStep = [onComplete = std::move(onComplete), handle] {
    Call(onComplete);
    if (Character* c = handle.Get()) c->Hide();
  };
  engine::Routine render = StartRender(character);
  co_await std::move(render);
  character = handle.Get();
  if (!character) co_return;
  character->MoveToInitialDistance();
  const float d = m_MoveDuration;
  // Read again after the wait, since another entrance or exit may have moved this character to a
  // different slot.
  const P key = character->position();
  Character* moved = nullptr;
  P movedTo = P::None;
  if (reposition) {
    // With three on stage, a leaving side character is replaced by the middle one: if Left leaves,
    // Middle goes to Left and the pair stands at the sides. If the middle one leaves, the other
    // two are already there and nobody moves.
    if (m_CharacterFlags == P::CenterPositions) {
      if (key == P::Left || key == P::Right) {
        moved = m_CharactersOnScreen[P::Middle].Get();
        movedTo = key;
        if (moved) Unregister(P::Middle);
      }
    } else {
      // With fewer on stage, a remaining side character moves to the centre. If Left and Right are
      // taken and Left leaves, other is Right and that character goes to Middle. If Left leaves
      // while the other stands in Middle, other is None and nobody moves.
      const P other = m_CharacterFlags & ~key & P::SidePositions;
      auto it = m_CharactersOnScreen.find(other);
      if (other != P::None && it != m_CharactersOnScreen.end() && it->second) {
        moved = it->second.Get();
        movedTo = P::Middle;
        Unregister(other);
      }
    }
    if (moved) {
      moved->MoveTo(movedTo, GetWorldPosition(movedTo), d, nullptr, false);
      moved->MoveToInitialDistance();
      moved->SetMain();
    }
  }
  // Freeing must come before registering, because movedTo can be the slot being left; the other
  // way round would erase the character just placed there.
  Unregister(key);
  if (moved) Register(movedTo, moved);
  character->MoveTo(P::Offscreen, GetWorldPosition(P::Offscreen), d, std::move(finalStep), false);
}

// True as soon as one of the given slots is taken, so asking for both sides with Left occupied
// gives true. None gives false.
bool CharacterManager::CheckPositions(CharacterPosition positions) const {
  return (m_CharacterFlags & positions) != P::None;
}

// Insertion sort by local z, largest first, so z values 1, 3, 2 become 3, 2, 1. Equal depths keep
// their order because the comparison is strict. Entries must not be null, and local z compares
// sensibly for characters under the same parent.
void CharacterManager::SortCharacters(std::vector<Character*>& characters) {
  for (size_t i = 1; i < characters.size(); ++i) {
    Character* item = characters[i];
    const float z = item->transform()->localPosition().z;
    size_t j = i;
    while (j > 0 && characters[j - 1]->transform()->localPosition().z < z) {
      characters[j] = characters[j - 1];
      --j;
    }
    characters[j] = item;
  }
}

}  // namespace Framework
