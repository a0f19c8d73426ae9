/*
 * Shows the loaded location's picture and objects, and animates framing and blur. A framing change
 * fades in a second sprite that already has the new framing, then moves the main sprite to match
 * and hides the second one. Awake must have created that second sprite, or SetFade does nothing.
 * Blur and Unblur share one flag and one routine. Objects are held through handles that are
 * checked at each use, because they may be destroyed while a routine waits.
 */
#include "stage/background/Background.h"

#include <functional>
#include <utility>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "foundation/util/helpers/Extension.h"
#include "stage/background/BackgroundData.h"
#include "stage/characters/CharacterManager.h"
#include "stage/services/StageAssets.h"
#include "stage/services/StageLayers.h"
#include "stage/tweens/StageTween.h"
#include "storytool/settings/FablerSettings.h"

namespace Framework {

namespace {

using engine::Vector3;

// Vector equality as the framing compares it: a squared difference below 1e-10.
bool Same(Vector3 a, Vector3 b) {
  // Comparing squares avoids a root: the vectors count as equal when less than about 0.00001
  // apart. A gap of 0.000005 squares to 2.5e-11 and passes; 0.00002 squares to 4e-10 and does not.
  Vector3 d = a - b;
  return Vector3::Dot(d, d) < 1e-10f;
}

}  // namespace

Background::Background(engine::SpriteRenderer* sprite, engine::BlurEffect* blur)
    : m_Sprite(sprite), m_BlurComponent(blur) {}

// The fade sprite is not taken over, so a copy does not share the original's and gets its own in
// Awake.
Background::Background(const Background& other)
    : engine::Component(other), m_Sprite(other.m_Sprite), m_BlurComponent(other.m_BlurComponent) {}

// After cloning, the copied handles still name the original's parts; the map points them at the
// clone's counterparts.
void Background::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_Sprite);
  map.Remap(m_BlurComponent);
}

Background* Background::instance() {
  // The search repeats on each call until a background is found, then the handle answers directly.
  if (!m_instance) m_instance = engine::Object::FindObjectOfType<Background>();
  return m_instance.Get();
}

void Background::Awake() {
  // Only remembered here; the effect receives this size when a blur starts.
  m_BlurSize = FablerSettings::blurSize();
  if (engine::BlurEffect* blur = m_BlurComponent.Get()) {
    blur->set_blurIterations(FablerSettings::blurIterations());
    blur->set_downsample(FablerSettings::blurDownsample());
  }
  engine::SpriteRenderer* main = m_Sprite.Get();
  if (!main) {
    engine::Log::Error("The background has no sprite renderer to show its location on.");
    return;
  }
  // A new object with a copy of the renderer rather than a copy of the whole
  // object: the main sprite's object may carry this component or objects below.
  engine::Transform* source = main->transform();
  engine::GameObject* fade = engine::GameObject::Create("FadeImage");
  engine::Transform* t = fade->transform();
  // Sharing the main sprite's parent gives the local values copied below the same meaning for both
  // sprites.
  t->SetParent(source->parent(), false);
  t->SetLocalPosition(source->localPosition());
  t->SetLocalRotation(source->localRotation());
  t->SetLocalScale(source->localScale());
  fade->SetLayer(main->gameObject()->layer());
  m_FadeSprite = fade->AddComponent<engine::SpriteRenderer>(*main);
  fade->SetActive(false);
}

void Background::OnDestroy() {
  // Another background may hold the slot by now, and its registration must survive.
  if (m_instance.Get() == this) m_instance.Reset();
}

void Background::Show() {
  const auto& loader = StageAssets::Current().location;
  // The shared_ptr keeps the data alive until the drawing below is finished.
  std::shared_ptr<const BackgroundData> data = loader ? loader->activeBgData() : nullptr;
  if (!data) {
    engine::Log::Error("The background cannot be shown: no location is loaded.");
    return;
  }
  engine::SpriteRenderer* main = m_Sprite.Get();
  if (main) {
    main->set_sprite(loader->activeBgSprite());
    main->set_color(data->backgroundLight);
  }
  m_backgroundObjectDrawer->DrawBgos(main ? main->gameObject() : gameObject(), data.get(), loader->activeBgObjects());
  // Comes after drawing so that newly drawn objects below this transform also get the layer.
  Utils::Extension::ExtSetLayerAll(transform(), StageLayers::Background());
  OnBackgroundShow.Invoke();
}

void Background::UnloadBgos() { m_backgroundObjectDrawer->UnloadBgos(); }

// Both outputs are written in either case: without a location they become white and 0, and the
// answer is false.
bool Background::GetAmbientData(engine::Color& ambientLight, float& brightness) {
  const auto& loader = StageAssets::Current().location;
  std::shared_ptr<const BackgroundData> data = loader ? loader->activeBgData() : nullptr;
  if (!data) {
    ambientLight = {1, 1, 1, 1};
    brightness = 0;
    return false;
  }
  ambientLight = data->ambientLight;
  brightness = data->ambientBrightness;
  return true;
}

void Background::SetFade(Vector3 scale, Vector3 position, float duration) {
  engine::SpriteRenderer* main = m_Sprite.Get();
  engine::SpriteRenderer* fade = m_FadeSprite.Get();
  if (!main || !fade) return;
  engine::Transform* mt = main->transform();
  // The main sprite already has this framing, so there is nothing to fade to.
  if (Same(mt->localScale(), scale) && Same(mt->localPosition(), position)) return;
  fade->set_sprite(main->sprite());
  engine::Color c = main->color();
  // The copy starts invisible with the main sprite's tint, and the routine raises its alpha to 1.
  c.a = 0;
  fade->set_color(c);
  fade->transform()->SetLocalScale(scale);
  fade->transform()->SetLocalPosition(position);
  fade->gameObject()->SetActive(true);
  StartRoutine(FadeRoutine(scale, position, duration));
}

engine::Routine Background::FadeRoutine(Vector3 scale, Vector3 position, float duration) {
  (void)scale;
  (void)position;
  // Checked after the wait in place of this, which may have been destroyed by then.
  engine::Handle<Background> self(this);
  // Built before the wait: lambdas inside a co_await expression are destroyed
  // twice by g++ 12.
  std::function<float()> get = [self] { return self ? self->GetFadeAlpha() : 0.0f; };
  std::function<void(float)> set = [self](float a) {
    if (self) self->SetFadeAlpha(a);
  };
  engine::Routine crossFade = StageTween::CrossFadeAlpha(std::move(get), std::move(set), 1.0f, duration);
  co_await std::move(crossFade);
  if (!self) co_return;
  engine::SpriteRenderer* main = self->m_Sprite.Get();
  engine::SpriteRenderer* fade = self->m_FadeSprite.Get();
  if (!main || !fade) co_return;
  // The copy's framing now, which a later SetFade may have changed meanwhile.
  main->transform()->SetLocalScale(fade->transform()->localScale());
  main->transform()->SetLocalPosition(fade->transform()->localPosition());
  // Hidden only after the main sprite has taken over the framing, so the old framing does not show
  // again.
  fade->gameObject()->SetActive(false);
}

engine::Routine Background::MoveTo(Vector3 position, float duration) {
  engine::SpriteRenderer* main = m_Sprite.Get();
  // An empty routine means no move is needed.
  if (!main || Same(main->transform()->localPosition(), position)) return {};
  return StageTween::MoveLocal(main->transform(), position, duration);
}

void Background::ResetFade() {
  if (engine::SpriteRenderer* main = m_Sprite.Get()) {
    main->transform()->SetLocalScale(Vector3::one());
    main->transform()->SetLocalPosition(Vector3::zero());
  }
}

Vector3 Background::GetLocalPosition() const {
  engine::SpriteRenderer* main = m_Sprite.Get();
  return main ? main->transform()->localPosition() : Vector3::zero();
}

float Background::GetFadeAlpha() const {
  engine::SpriteRenderer* fade = m_FadeSprite.Get();
  return fade ? fade->color().a : 0.0f;
}

void Background::SetFadeAlpha(float alpha) {
  if (engine::SpriteRenderer* fade = m_FadeSprite.Get()) {
    engine::Color c = fade->color();
    c.a = alpha;
    fade->set_color(c);
  }
}

void Background::Blur(float duration, bool blurIfInterrupted) {
  const bool animated = Animated(duration);
  if (!animated && !blurIfInterrupted) {
    // Without animation, a caller that does not want the blur kept gets the unblurred end state at
    // once. Passing false stops Unblur from calling back here; its own detour passes true for the
    // same reason.
    Unblur(0, false);
    return;
  }
  if (m_IsBlurred) return;
  // Set when the blur begins, not when it is complete, so a second call during the animation does
  // not start another.
  m_IsBlurred = true;
  engine::BlurEffect* blur = m_BlurComponent.Get();
  if (blur) blur->SetEnabled(true);
  if (animated) {
    StartRoutine(BlurRoutine(0, 1, duration));
  } else if (blur) {
    blur->set_blurSize(m_BlurSize);
  }
}

void Background::Unblur(float duration, bool blurIfInterrupted) {
  const bool animated = Animated(duration);
  if (!animated && blurIfInterrupted) {
    Blur(0, true);
    return;
  }
  if (!m_IsBlurred) return;
  if (animated) {
    StartRoutine(BlurRoutine(1, 0, duration));
    return;
  }
  if (engine::BlurEffect* blur = m_BlurComponent.Get()) {
    // Disabled as well as set to 0, so the effect does not run while nothing is blurred.
    blur->SetEnabled(false);
    blur->set_blurSize(0);
  }
  m_IsBlurred = false;
}

// Moves the blur size from one share of m_BlurSize to another. The duration must be above 0, since
// the first pass divides by it.
engine::Routine Background::BlurRoutine(float from, float to, float duration) {
  engine::Handle<Background> self(this);
  float t = 0;
  while (t <= duration) {
    if (engine::BlurEffect* blur = m_BlurComponent.Get()) {
      // Going from 1 to 0 over 0.5 s with a size of 4, t = 0.25 gives (1 - 0.5) * 4 = 2.
      blur->set_blurSize((from + (to - from) * t / duration) * m_BlurSize);
    }
    co_await engine::NextFrame{};
    // Has to precede the next use of a member, as the background may have gone during the frame.
    if (!self) co_return;
    t += engine::Time::deltaTime();
  }
  engine::BlurEffect* blur = m_BlurComponent.Get();
  // Frame times rarely land on the duration, so the exact end value is set here.
  if (blur) blur->set_blurSize(to * m_BlurSize);
  // An exact comparison works because callers pass the literals 0 and 1. After fading out, the
  // flag is cleared and the effect switched off; after fading in, both stay on.
  if (to == 0) {
    m_IsBlurred = false;
    if (blur) blur->SetEnabled(false);
  }
}

// Blurs only with nobody on screen and unblurs only with exactly one; with two characters neither
// request changes anything. Without a manager the count is 0, so only a blur request has an
// effect.
void Background::UpdateBlurStatus(bool blur) {
  CharacterManager* manager = CharacterManager::active();
  const size_t onScreen = manager ? manager->charactersOnScreen().size() : 0;
  if (blur && onScreen == 0) {
    Blur(0.5f, true);
  } else if (!blur && onScreen == 1) {
    Unblur(0.5f, false);
  }
}

bool Background::UpdateExpression(const std::vector<std::string>& expressions) {
  return m_backgroundObjectDrawer->UpdateExpression(expressions);
}

}  // namespace Framework
