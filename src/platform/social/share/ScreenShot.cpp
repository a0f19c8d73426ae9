/*
 * Does two jobs for the share button. ShareScreen hides the listed objects, waits a frame, copies
 * the screen and hands it to LinkShare before showing the objects again. Separately, a timer fades
 * the image to targtAlpha after waittingTime, and a click on the screen area fades it back to
 * normalAlpha and restarts the timer. The fade routines run on a helper outside this component but
 * use its members directly, so they must be stopped when it is destroyed.
 */
#include "platform/social/share/ScreenShot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "foundation/util/routines/RoutineHelper.h"
#include "foundation/util/routines/RoutineManager.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "platform/social/share/LinkShare.h"
#include "platform/social/share/OpaquePicture.h"
#include "ui/effects/ScreenArea.h"

namespace Vantorel::Social {

namespace {

// The screen as an opaque picture of the screen's size; null without a frame.
std::shared_ptr<engine::Texture> CaptureScreen() {
  auto frame = engine::ScreenCapture::ReadScreen();
  if (!frame) return nullptr;
  return OpaquePicture::Of(*frame, engine::Screen::width(), engine::Screen::height(), "ScreenShot");
}

}  // namespace

void ScreenShot::ShareScreen() { Framework::Utils::RoutineManager::Instance().StartRoutine(ShareRoutine()); }

engine::Routine ScreenShot::ShareRoutine() {
  // The routine runs on a host of its own: the button may be gone after the
  // wait, and what it hid must come back all the same.
  engine::Handle<ScreenShot> self(this);
  hidedList_.clear();
  // Objects that are already inactive are left out, so the end of the routine does not switch them
  // on.
  for (const auto& object : hideList)
    if (engine::GameObject* o = object.Get(); o && o->activeInHierarchy()) {
      o->SetActive(false);
      hidedList_.push_back(object);
    }
  // This copy lives with the routine, so it outlasts the component and also a second share that
  // clears hidedList_.
  const std::vector<engine::Handle<engine::GameObject>> hidden = hidedList_;
  // The frame drawn without them is the one read.
  co_await engine::NextFrame{};
  if (ScreenShot* button = self.Get()) {
    if (auto picture = CaptureScreen()) {
      const auto& config = Lanternfall::GameGlobalConfigManager::Instance().CurrentConfig();
      const Lanternfall::QRCodeInfo placement =
          config && config->qrCodeInfo ? *config->qrCodeInfo : Lanternfall::QRCodeInfo();
      LinkShare::Publish(button->shareContent, button->shareTitle, picture, placement, nullptr);
    } else {
      engine::Log::Error("No screen to capture: the screenshot is not shared.");
    }
    button->hidedList_.clear();
  }
  for (const auto& object : hidden)
    if (engine::GameObject* o = object.Get()) o->SetActive(true);
}

void ScreenShot::Start() {
  // Without a screen area OnClick is not hooked up here, but the fade timer still starts.
  if (auto* area = engine::Object::FindObjectOfType<Lanternfall::UI::ScreenArea>()) {
    screenArea_ = area;
    area->OnClick.Add(this, &ScreenShot::OnClick);
  }
  waitting_ = Framework::Utils::RoutineHelper::Instance()->StartRoutine(WaittingToTarget());
}

void ScreenShot::OnDestroy() {
  if (auto* area = screenArea_.Get()) area->OnClick.Remove(this, &ScreenShot::OnClick);
  StopRoutines();
}

void ScreenShot::StopRoutines() {
  if (auto* helper = Framework::Utils::RoutineHelper::Instance()) {
    helper->StopRoutine(lerp_);
    helper->StopRoutine(waitting_);
  }
  lerp_ = {};
  waitting_ = {};
}

void ScreenShot::OnClick() {
  // Both old routines go first; otherwise a running fade would compete with the new one for the
  // image's alpha.
  StopRoutines();
  auto* helper = Framework::Utils::RoutineHelper::Instance();
  waitting_ = helper->StartRoutine(WaittingToTarget());
  lerp_ = helper->StartRoutine(LerpTo(normalAlpha));
}

engine::Routine ScreenShot::WaittingToTarget() {
  co_await engine::WaitForSeconds(waittingTime);
  auto* helper = Framework::Utils::RoutineHelper::Instance();
  // The fade back to normalAlpha may still be running if it takes longer than waittingTime.
  helper->StopRoutine(lerp_);
  lerp_ = helper->StartRoutine(LerpTo(targtAlpha));
}

engine::Routine ScreenShot::LerpTo(float target) {
  engine::Image* img = image.Get();
  if (!img || img->color().a == target) co_return;
  const engine::Color c = img->color();
  const float a0 = c.a;
  float timer = 0.0f;
  // The fade speed is constant: with the default values a full change of 0.7 takes 0.5 s, so going
  // from 0.65 to 1 takes 0.25 s.
  const float total = lerpTime / std::fabs(normalAlpha - targtAlpha) * std::fabs(a0 - target);
  for (;;) {
    co_await engine::NextFrame{};
    // The image is looked up again after each wait, as it may have been destroyed in between.
    img = image.Get();
    if (!img) co_return;
    timer += engine::Time::deltaTime();
    // A zero duration (or equal alphas) lands on the target at once.
    const float t = total > 0.0f ? std::min(1.0f, timer / total) : 1.0f;
    const float alpha = a0 + (target - a0) * t;
    img->SetColor(engine::Color(c.r, c.g, c.b, alpha));
    if (alpha == target) co_return;
  }
}

}  // namespace Vantorel::Social
