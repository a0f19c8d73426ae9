/*
 * Puts a populated story stage under a test and offers short helpers to drive it. SetUp lets the
 * base fixture prepare itself first, then BuildStage adds the background, the cameras' parallaxes,
 * the manager and the named definitions. Enter and Leave pass requests to the manager and hand
 * back a flag that the test reads after stepping time, while the other helpers read back slots,
 * model depth and render opacity.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "anim_pack/controller/Creature2dController.h"
#include "anim_pack/render/CreaturePackRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "stage/camera/Parallax.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterData.h"
#include "stage/characters/CharacterManager.h"
#include "stage/render/CharacterAmbientReceiver.h"
#include "stage/render/RenderCharacter.h"
#include "stage/services/StageLayers.h"
#include "stage/tests/StageTestSupport.h"

namespace stage_test {

using Framework::Character;
using Framework::CharacterManager;
using Framework::CharacterPosition;
using Slots = std::map<CharacterPosition, std::string>;

// A story scene's stage: the background on the main camera's blur, a stage
// camera, the manager with its slots initialised, and loaded definitions
// "Anna", "Ben", "Cleo" and "Dan" with animated models, "Ghost" without a
// model and "Me", the player.
class CharacterStageFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    BuildStage();
  }

  // A test that starts a new engine calls this again, which points the members at the new stage's
  // objects.
  void BuildStage() {
    background = MakeBackground();
    LoadLocation();
    background->Show();
    mainCamera->gameObject()->AddComponent<Framework::Parallax>();
    engine::GameObject* stageObject = engine::GameObject::Create("Stage Camera");
    stageCamera = stageObject->AddComponent<engine::Camera>();
    stageObject->AddComponent<Framework::Parallax>();
    engine::GameObject* managerObject = engine::GameObject::Create("Characters");
    manager = managerObject->AddComponent<CharacterManager>(stageCamera);
    manager->Initialize();
    for (const char* name : {"Anna", "Ben", "Cleo", "Dan"}) Define(name, true);
    Define("Ghost", false);
    Define("Me", true)->m_IsPlayer = true;
  }

  // The returned pointer is the object the loader holds under this name, so a change made through
  // it, such as marking "Me" as the player, reaches the registered definition.
  std::shared_ptr<Framework::CharacterData> Define(const std::string& name, bool withModel) {
    auto data = std::make_shared<Framework::CharacterData>();
    data->assetName = name;
    data->blendColor = {0.5f, 0.5f, 0.5f, 0};
    if (withModel) {
      engine::GameObject* model = engine::GameObject::CreateTemplate(name + "Model");
      model->transform()->SetLocalPosition({0.25f, 0.5f, 3});
      // The mesh renderer has to exist first because the receiver is given it on creation.
      auto* mesh = model->AddComponent<engine::MeshRenderer>();
      model->AddComponent<CharacterAmbientReceiver>(mesh);
      auto* pack = model->AddComponent<CreaturePackRenderer>();
      pack->SetEnabled(false);
      model->AddComponent<Creature2dController>()->m_CreatureRenderer = pack;
      data->model = model;
    }
    loader->characters[name] = data;
    return data;
  }

  // Asks for the enter and reports whether its completion ran.
  std::shared_ptr<bool> Enter(const std::string& name, bool camera = false) {
    // The callback shares ownership of the flag, so it may still run after a caller has dropped
    // the result.
    auto done = std::make_shared<bool>(false);
    manager->Show(name, camera, [done] { *done = true; });
    return done;
  }
  std::shared_ptr<bool> Leave(const std::string& name, bool reposition = true) {
    auto done = std::make_shared<bool>(false);
    manager->Hide(name, reposition, [done] { *done = true; });
    return done;
  }

  Slots OnScreen() const {
    Slots out;
    for (const auto& [slot, c] : manager->charactersOnScreen()) out[slot] = c->sourceDataName();
    return out;
  }
  // The slot map, the flags and the characters' own slots agree.
  void ExpectConsistent() const {
    // Rebuilds the flags by or-ing the slots on screen: a bit left over from a character who has
    // gone, or one missing for a character present, fails the final comparison.
    int flags = 0;
    for (const auto& [slot, c] : manager->charactersOnScreen()) {
      ASSERT_TRUE(c);
      EXPECT_EQ(c->position(), slot) << c->sourceDataName();
      flags |= static_cast<int>(slot);
    }
    EXPECT_EQ(static_cast<int>(manager->characterFlags()), flags);
  }
  Character* Get(const std::string& name) const { return manager->GetCharacterInstance(name); }
  // Call this for a created character that has a model, since both pointers are followed directly.
  float ModelZ(const std::string& name) const { return Get(name)->modelTransform()->localPosition().z; }
  float RenderAlpha() const { return ::RenderCharacter::GetRenderCharacter()->GetAlpha(); }

  Framework::Background* background = nullptr;
  engine::Camera* stageCamera = nullptr;
  CharacterManager* manager = nullptr;
};

}  // namespace stage_test
