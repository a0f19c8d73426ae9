/*
 * Creates the secret scene screen as a live canvas and the album view as an inactive template. The
 * screen's view sits on a child of the canvas, which is off while the background, tip button,
 * dialogs and animators are attached, and is switched on at the end. Its questions are config
 * components on that same object, and its show and hide timing comes from constants shared by the
 * clips and the view. The album is made of plain objects with a sprite renderer, and a static
 * initializer registers its builder.
 */
#include "ui/templates/SecretSceneTemplates.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "stage/services/BuiltinTemplates.h"
#include "ui/config/UIConfirmConfig.h"
#include "ui/config/UICustomConfirmConfig.h"
#include "ui/secretscene/AlbumView.h"
#include "ui/secretscene/SecretSceneView.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/toolkit/AdaptCanvasScaler.h"

namespace Lanternfall::UI {

namespace {

using engine::GameObject;
using engine::UIFactory;

// Over the story's boxes (10) and the pause overlay (30), under the menu (40).
constexpr int kSecretSceneSortingOrder = 35;

// Shows on entry; "Hide" plays the hide clip and stays there.
std::shared_ptr<engine::AnimatorController> ShowHideController(const std::string& name) {
  auto controller = std::make_shared<engine::AnimatorController>(name);
  controller->AddParameter(SecretSceneView::kHideTrigger, engine::AnimatorControllerParameterType::Trigger);
  // The clip lengths use the same constants that BuildSecretSceneCanvas hands to the view as its
  // durations, so a change there keeps the animation and the view's timing in step.
  auto show = std::make_shared<engine::AnimationClip>(name + "Show");
  show->set_length(SecretSceneTemplates::kShowSeconds);
  auto hide = std::make_shared<engine::AnimationClip>(name + "Hide");
  hide->set_length(SecretSceneTemplates::kHideSeconds);
  engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
  layer.AddState(name + "Show", show);
  // No transition leads out of this state, unlike the menu's controller, so showing again has to
  // be started from outside the controller.
  layer.AddState(name + "Hide", hide);
  // Accepted from any state, so hiding can begin before the show clip has finished.
  layer.AddAnyStateTransition(name + "Hide").conditions.push_back(
      {engine::AnimatorConditionMode::If, SecretSceneView::kHideTrigger, 0.0f});
  return controller;
}

// Builds a separate controller per call, with states named after the given name: "SecretScene"
// yields "SecretSceneShow" and "SecretSceneHide".
engine::Animator* AnimatorOn(GameObject* object, const std::string& name) {
  auto* animator = object->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(ShowHideController(name));
  return animator;
}

// A custom confirm of the view, asked through its config on the view's object.
UICustomConfirmConfig* Choice(GameObject* view, const std::string& name, const char* content, const char* left,
                              const char* right) {
  // The config and its dialog belong to the view's object, so they go away with it. The caller's
  // object must still be inactive here, or the config could wake before its dialog and strings are
  // set.
  auto* config = view->AddComponent<UICustomConfirmConfig>();
  config->confirmView = DialogTemplates::BuildCustomConfirmView(name, view->transform());
  config->contentString = Framework::LocalizableString(content);
  config->leftButtonString = Framework::LocalizableString(left);
  config->rightButtonString = Framework::LocalizableString(right);
  return config;
}

// BuildAlbumView already returns a GameObject, so it is registered directly. The secret scene
// canvas is not registered here and is built by calling its method.
const bool kRegistered = [] {
  Framework::BuiltinTemplates::Register(AlbumView::kResourceName, &SecretSceneTemplates::BuildAlbumView);
  return true;
}();

}  // namespace

SecretSceneView* SecretSceneTemplates::BuildSecretSceneCanvas() {
  engine::Canvas* canvas = UIFactory::CreateCanvas("SecretSceneCanvas", kSecretSceneSortingOrder);
  AdaptCanvasScaler::AddTo(*canvas);
  engine::RectTransform* rect = UIFactory::CreateStretched("SecretSceneView", canvas->transform());
  GameObject* object = rect->gameObject();
  // The view's object alone is switched off; the canvas around it stays active. Hiding the view
  // later therefore leaves the canvas in place.
  object->SetActive(false);

  engine::Image* background = UIFactory::CreateImage("Background", rect, {0, 0}, {0.03f, 0.04f, 0.08f, 0.85f});
  // Full-span anchors with a zero size delta stretch the zero-sized image over the whole view.
  background->rectTransform()->SetAnchors({0, 0}, {1, 1});
  background->rectTransform()->SetSizeDelta({0, 0});
  background->SetRaycastTarget(false);

  // Placed after the background and stretched over the view, so a tap anywhere counts as a tap on
  // the tips. The label inside gives up its raycasts for the same reason.
  engine::RectTransform* tipRect = UIFactory::CreateStretched("TipButton", rect);
  tipRect->gameObject()->AddComponent<engine::EmptyGraphic>();
  auto* tipButton = tipRect->gameObject()->AddComponent<engine::Button>();
  engine::Label* tips = UIFactory::CreateLabel("Tips", tipRect, "", {900, 200});
  tips->SetColor({0.92f, 0.9f, 0.82f, 1.0f});
  tips->SetAlignment(engine::TextAnchor::MiddleCenter);
  tips->SetRaycastTarget(false);

  // Just the strings are set, since this question has no dialog of its own in the tree. Its
  // "SECRET_SCENE_MAIN" answer is on the right, whereas the two choices below have it on the left.
  auto* check = object->AddComponent<UIConfirmConfig>();
  check->contentString = Framework::LocalizableString("SECRET_SCENE_DOUBLE_CHECK");
  check->leftButtonString = Framework::LocalizableString("SECRET_SCENE_BACK");
  check->rightButtonString = Framework::LocalizableString("SECRET_SCENE_MAIN");
  // The choices are built after the tip button, so their dialogs are later siblings: they draw
  // over it and receive taps first.
  UICustomConfirmConfig* success =
      Choice(object, "SuccessConfirm", "SECRET_SCENE_SUCCESS", "SECRET_SCENE_MAIN", "SECRET_SCENE_ENTER");
  UICustomConfirmConfig* failure =
      Choice(object, "FailureConfirm", "SECRET_SCENE_FAILURE", "SECRET_SCENE_MAIN", "SECRET_SCENE_UNLOCK");

  // Last, so that its wake finds the whole tree.
  auto* view = object->AddComponent<SecretSceneView>();
  view->tips = {Framework::LocalizableString("SECRET_SCENE_TIP_1"), Framework::LocalizableString("SECRET_SCENE_TIP_2")};
  view->tipsLabel = tips;
  view->doubleCheckConfirm = check;
  view->successConfirm = success;
  view->failureConfirm = failure;
  view->m_button = tipButton;
  view->m_RectTransform = rect;
  view->m_showDuration = kShowSeconds;
  view->m_hideDuration = kHideSeconds;
  // Two animators with a controller apiece, so the hide trigger has to be set on both for the view
  // and its background to leave together.
  view->m_animator = AnimatorOn(object, "SecretScene");
  view->m_bgAnimator = AnimatorOn(background->gameObject(), "SecretSceneBackground");
  tipButton->onClick().AddPersistentListener(view, "OnButtonClicked", &SecretSceneView::OnButtonClicked);
  // The view wakes at this call and not when it was added, because its object was off until now.
  // The assignments above must stay ahead of it.
  object->SetActive(true);
  return view;
}

// Three levels: the root carries AlbumView, "Scene" the player and "Sprite" the renderer that the
// player draws with.
GameObject* SecretSceneTemplates::BuildAlbumView() {
  // Inactive, so nothing in it wakes while it is a template; named apart from its copies.
  GameObject* root = GameObject::Create(std::string(AlbumView::kResourceName) + " (template)");
  root->SetActive(false);
  GameObject* scene = GameObject::Create("Scene");
  scene->transform()->SetParent(root->transform(), false);
  GameObject* sprite = GameObject::Create("Sprite");
  sprite->transform()->SetParent(scene->transform(), false);
  // Added after "Scene" has been parented under the inactive root. On a free-standing object,
  // which starts active, it would wake before m_Sprite is set.
  auto* player = scene->AddComponent<AlbumSecretScene>();
  player->m_Sprite = sprite->AddComponent<engine::SpriteRenderer>();
  root->AddComponent<AlbumView>()->scene = player;
  return root;
}

}  // namespace Lanternfall::UI
