#pragma once
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "ui/config/UIConfirmConfig.h"
#include "ui/config/UICustomConfirmConfig.h"

namespace Lanternfall::UI {

// The choice at an affinity check: tips paged by taps, then a confirm that
// depends on whether the player has the affinity points, a second question
// before leaving for the main story, and the chosen branch's action. The
// first view in a scene is the prototype and stays hidden; what is shown is
// a copy of it, made on demand and destroyed after each hide.
class SecretSceneView : public engine::Component {
 public:
  static constexpr const char* kHideTrigger = "Hide";
  static constexpr const char* kNoPrototype = "SecretSceneView prototype is null";

  SecretSceneView() = default;
  // A copy keeps the scene's set-up, not the run-time state.
  SecretSceneView(const SecretSceneView& other)
      : engine::Component(other),
        tips(other.tips),
        tipsLabel(other.tipsLabel),
        doubleCheckConfirm(other.doubleCheckConfirm),
        successConfirm(other.successConfirm),
        failureConfirm(other.failureConfirm),
        m_button(other.m_button),
        m_RectTransform(other.m_RectTransform),
        m_showDuration(other.m_showDuration),
        m_hideDuration(other.m_hideDuration),
        m_animator(other.m_animator),
        m_bgAnimator(other.m_bgAnimator) {}

  // The copy in use, made from the prototype when there is none. Throws
  // std::runtime_error without a prototype.
  static SecretSceneView* GetView();
  // A hidden copy of the prototype's object under the prototype's parent.
  static SecretSceneView* MakeClone();
  // The copy in use, or none; never makes one.
  static SecretSceneView* activeView() { return m_ActiveSecretSceneView.Get(); }
  static SecretSceneView* registeredPrototype() { return prototype.Get(); }

  // Left: the main story; right: the secret scene.
  void Show(bool isSuccess, std::function<void()> leftAction, std::function<void()> rightAction);
  // Starts the hide and answers at once how many seconds it takes; the copy
  // is destroyed when they have passed. isMainStory changes nothing.
  float Hide(bool isMainStory);
  // The full-screen tip button's handler.
  void OnButtonClicked();
  void ShowConfirm();
  void MainStoryDoubleCheck();
  void DoLeftAtion();
  void DoRightAtion();

  int tipIndex() const { return tipIndex_; }
  bool isSuccess() const { return isSuccess_; }
  UICustomConfirmConfig* currentConfirm() const { return currentConfirm_.Get(); }

  void RemapReferences(const engine::CloneMap& map) override;

  std::vector<Framework::LocalizableString> tips;
  engine::Handle<engine::Label> tipsLabel;
  engine::Handle<UIConfirmConfig> doubleCheckConfirm;
  engine::Handle<UICustomConfirmConfig> successConfirm;
  engine::Handle<UICustomConfirmConfig> failureConfirm;
  engine::Handle<engine::Button> m_button;
  engine::Handle<engine::RectTransform> m_RectTransform;
  float m_showDuration = 0.0f;
  float m_hideDuration = 0.0f;
  // Each may be absent.
  engine::Handle<engine::Animator> m_animator;
  engine::Handle<engine::Animator> m_bgAnimator;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowRoutine();
  engine::Routine HideRoutine();
  void SetButtonInteractable(bool on);
  void ShowTip();

  static inline engine::Handle<SecretSceneView> m_ActiveSecretSceneView;
  static inline engine::Handle<SecretSceneView> prototype;

  engine::Handle<UICustomConfirmConfig> currentConfirm_;
  std::function<void()> leftAction_;
  std::function<void()> rightAction_;
  bool isSuccess_ = false;
  int tipIndex_ = 0;
};

}  // namespace Lanternfall::UI
