#include "flow/scenes/GameScene.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/hub/FlowManager.h"
#include "platform/shop/ShopTemplates.h"
#include "stage/background/Background.h"
#include "stage/camera/AnimatorOverride.h"
#include "stage/camera/CameraController.h"
#include "stage/camera/CameraShake.h"
#include "stage/camera/Fade.h"
#include "stage/camera/Parallax.h"
#include "stage/characters/CharacterManager.h"
#include "stage/services/StageLayers.h"
#include "story/scene/TimelinePlayer.h"
#include "ui/screens/PauseView.h"
#include "ui/screens/ScreenResources.h"
#include "ui/templates/SecretSceneTemplates.h"
#include "ui/toolkit/AdaptCameraScaler.h"

namespace Lanternfall {

void GameScene::RegisterBuiltins() {
  if (!engine::SceneManager::IsRegistered(FlowManager::EpisodeLoadScene))
    engine::SceneManager::Register(FlowManager::EpisodeLoadScene, [](engine::Scene&) {});
  if (!engine::SceneManager::IsRegistered(FlowManager::GameScene))
    engine::SceneManager::Register(FlowManager::GameScene, &GameScene::BuildGame);
}

void GameScene::BuildGame(engine::Scene&) {
  // The main camera stands back from the stage: the background and its objects
  // lie at depth 0, which a camera at 0 would clip away by its near plane.
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->transform()->SetLocalPosition({0, 0, kMainCameraZ});
  auto* mainCamera = cameraObject->AddComponent<engine::Camera>();
  mainCamera->SetMain(true);
  // The characters are the stage camera's and the render image's to draw:
  // drawn by this camera too they would stand doubled behind themselves, under
  // the background's blur.
  mainCamera->set_cullingMask(mainCamera->cullingMask() & ~(1 << Framework::StageLayers::Character()) &
                              ~(1 << Framework::StageLayers::RenderTexture()));
  // The standard picture covers the screen whatever its shape.
  cameraObject->AddComponent<UI::AdaptCameraScaler>();
  auto* blur = cameraObject->AddComponent<engine::BlurEffect>();
  blur->SetEnabled(false);
  blur->set_blurSize(0);
  cameraObject->AddComponent<Framework::Parallax>();
  auto clip = std::make_shared<engine::AnimationClip>("DefaultCameraAnimation");
  auto controller = std::make_shared<engine::AnimatorController>("Camera");
  controller->AddLayer("Base").AddState("Default", clip);
  cameraObject->AddComponent<engine::Animator>()->set_runtimeAnimatorController(controller);
  cameraObject->AddComponent<Framework::CameraController>();
  cameraObject->AddComponent<AnimatorOverride>();
  cameraObject->AddComponent<Framework::CameraShake>();
  cameraObject->AddComponent<Framework::TimelinePlayer>();
  engine::GameObject* fadeObject = engine::GameObject::Create("Fade");
  fadeObject->transform()->SetParent(cameraObject->transform(), false);
  fadeObject->AddComponent<Framework::Fade>();

  engine::GameObject* background = engine::GameObject::Create("Background");
  engine::GameObject* spriteObject = engine::GameObject::Create("Sprite");
  spriteObject->transform()->SetParent(background->transform(), false);
  auto* sprite = spriteObject->AddComponent<engine::SpriteRenderer>();
  background->AddComponent<Framework::Background>(sprite, blur);

  engine::GameObject* stageObject = engine::GameObject::Create("Stage Camera");
  auto* stageCamera = stageObject->AddComponent<engine::Camera>();
  stageObject->AddComponent<Framework::Parallax>();
  engine::GameObject::Create("Characters")->AddComponent<Framework::CharacterManager>(stageCamera);

  // The pause overlay with the menu button, shown while the story plays; the
  // story's end hides it.
  if (auto* pause = UI::ScreenResources::InstantiateHidden<UI::PauseView>(UI::PauseView::kResourceName))
    pause->SetPauseButtonActive(true);
  // The secret-scene choice's prototype, hidden; affinity checks show copies of it.
  UI::SecretSceneTemplates::BuildSecretSceneCanvas();
  // The energy shop, hidden; a line read without enough energy opens it.
  Platform::ShopTemplates::BuildIAPView();
}

}  // namespace Lanternfall
