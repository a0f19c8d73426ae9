/*
 * Builds the object tree that RenderCharacter and AlignCharacter search at run time, and registers
 * its builder by name. The nesting matters: RenderCharacter takes the camera from its own object
 * and canvas and image from below, while AlignCharacter climbs from the image to the canvas and on
 * to the camera.
 */
#include "stage/render/RenderCharacterTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/RawImage.h"
#include "stage/render/AlignCharacter.h"
#include "stage/render/RenderCharacter.h"
#include "stage/services/BuiltinTemplates.h"
#include "stage/services/StageLayers.h"

namespace Framework {

engine::GameObject* BuildRenderCharacterTemplate() {
  engine::GameObject* root = engine::GameObject::CreateTemplate(RenderCharacter::kTemplateName);
  engine::Camera* camera = root->AddComponent<engine::Camera>();
  // The mask is one bit per layer, so layer 9 gives 512. Canvas and image sit on another layer,
  // which keeps this camera from drawing its own picture into the texture.
  camera->set_cullingMask(1 << StageLayers::RenderTexture());
  camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  camera->set_backgroundColor({0, 0, 0, 0});
  root->AddComponent<RenderCharacter>();

  const int character = StageLayers::Character();
  engine::GameObject* canvasObject = engine::GameObject::CreateTemplate("RenderCanvas");
  canvasObject->SetLayer(character);
  canvasObject->AddComponent<engine::RectTransform>()->SetParent(root->transform(), false);
  engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);

  engine::GameObject* imageObject = engine::GameObject::CreateTemplate("RenderImage");
  imageObject->SetLayer(character);
  auto* rect = imageObject->AddComponent<engine::RectTransform>();
  rect->SetParent(canvasObject->transform(), false);
  // AlignCharacter gives the image the canvas's size when it first applies.
  rect->SetSizeDelta({0, 0});
  engine::RawImage* image = imageObject->AddComponent<engine::RawImage>();
  image->SetRaycastTarget(false);
  imageObject->AddComponent<AlignCharacter>();
  return root;
}

namespace {

// Only the function is stored during static initialization; the objects are made at the first Get.
const bool kRegistered = [] {
  BuiltinTemplates::Register(RenderCharacter::kTemplateName, &BuildRenderCharacterTemplate);
  return true;
}();

}  // namespace

}  // namespace Framework
