/*
 * Puts a character's model on the stage and drives its movement, depth, zoom, fades and looks.
 * Load clones the model and finds the controllers on it, which the expression, clothing and
 * animation calls then use. Opacity is not kept per character: fades go through the
 * RenderCharacter image, looked up afresh each time. Timed changes run as routines on this
 * component and are applied at once when the object is inactive. The static overloads find a
 * character by name through the active manager and forward to the member of the same name.
 */
#include "stage/characters/Character.h"

#include <utility>

#include "anim_pack/controller/Creature2dController.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "foundation/util/helpers/Extension.h"
#include "stage/background/Background.h"
#include "stage/camera/Parallax.h"
#include "stage/characters/CharacterData.h"
#include "stage/characters/CharacterManager.h"
#include "stage/render/CharacterAmbientReceiver.h"
#include "stage/render/RenderCharacter.h"
#include "stage/services/StageLayers.h"
#include "stage/tweens/StageTween.h"
#include "storytool/settings/FablerSettings.h"
#include "storytool/settings/ZoomSize.h"

namespace Framework {

namespace {

using engine::Vector3;

// Local z of a model moved back; the foreground uses the negated distance from the settings
// instead.
constexpr float kBackgroundDepth = 0.05f;
constexpr float kDepthDuration = 0.25f;
constexpr float kEntranceFade = 0.3f;
// Seconds of the entrance slide. CameraEntrance moves the character and the background over this
// time, and EntranceEnd bases its wait on it, so the two must stay in step.
constexpr float kEntranceMove = 2.4f;
constexpr const char* kEntranceZoom = "ZoomInMax";

// A preset the settings hold, else the default one.
std::string KnownZoom(const std::string& zoom) {
  if (!zoom.empty() && FablerSettings::zoomParam().count(zoom)) return zoom;
  return FablerSettings::defaultZoom();
}

engine::Camera* StageCamera() {
  CharacterManager* manager = CharacterManager::active();
  // The main camera stands in only when no manager is active; a manager's answer is used as it is.
  return manager ? manager->stageCamera() : engine::Camera::main();
}

void Call(const Character::Callback& callback) {
  if (callback) callback();
}

}  // namespace

Character::Character() : m_zoom(FablerSettings::defaultZoom()) {}

// The position, visibility and foreground state are not taken over. The handles are copied as they
// are, for RemapReferences to redirect to the clone's own objects.
Character::Character(const Character& other)
    : engine::Component(other),
      m_Data(other.m_Data),
      m_BaseModel(other.m_BaseModel),
      m_ModelTransform(other.m_ModelTransform),
      m_sourceDataName(other.m_sourceDataName),
      m_isPlayer(other.m_isPlayer),
      m_creature2DController(other.m_creature2DController),
      m_characterAmbientReceiver(other.m_characterAmbientReceiver),
      m_zoom(other.m_zoom) {}

void Character::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_BaseModel);
  map.Remap(m_ModelTransform);
  map.Remap(m_creature2DController);
  map.Remap(m_characterAmbientReceiver);
}

// Null data, or data without a model, still sets the name, the player flag and the scale; calls
// that need a controller then do nothing.
void Character::Load(std::shared_ptr<const CharacterData> data) {
  m_Data = std::move(data);
  m_sourceDataName = m_Data ? m_Data->name() : "";
  m_isPlayer = m_Data && m_Data->isPlayer();
  const engine::GameObject* templ = m_Data ? m_Data->model.Get() : nullptr;
  if (!templ) {
    engine::Log::Warning("The character \"" + m_sourceDataName + "\" has no model.");
  } else if (engine::GameObject* model = engine::Object::Instantiate(templ, transform(), false)) {
    Vector3 local = templ->transform()->localPosition();
    // The template's x and y offsets are kept, but depth starts at 0, the value
    // MoveToInitialDistance goes back to.
    model->transform()->SetLocalPosition({local.x, local.y, 0});
    Utils::Extension::ExtSetLayerAll(model->transform(), StageLayers::Character());
    m_BaseModel = model;
    m_ModelTransform = model->transform();
    m_characterAmbientReceiver = model->GetComponentInChildren<CharacterAmbientReceiver>();
    m_creature2DController = model->GetComponentInChildren<Creature2dController>();
  }
  transform()->SetLocalScale(ZoomSize::ZoomScale(KnownZoom(m_zoom)));
}

// The path depends on visibility before and after. A character that leaves fades out where it
// stands and is moved afterwards; one that enters is placed first and then fades in; one that
// stays on or off the screen slides or jumps. The position and visibility fields change at once,
// so they already name the destination while the move runs.
void Character::MoveTo(CharacterPosition position, Vector3 worldPosition, float duration, Callback onComplete,
                       bool isMove) {
  const bool wasVisible = m_isVisible;
  m_position = position;
  m_isVisible = IsOnScreen(position);
  // The caller's height is replaced: y follows from the zoom preset.
  worldPosition.y = ZoomSize::ZoomPositionY(KnownZoom(m_zoom));
  if (wasVisible && !m_isVisible) {
    SetAlpha(1);
    engine::Handle<Character> self(this);
    FadeTo(0, duration, [self, worldPosition, onComplete = std::move(onComplete)] {
      // The callback runs before the move and may destroy the character, so the handle is checked
      // after it.
      Call(onComplete);
      if (self) self->transform()->SetPosition(worldPosition);
    });
    return;
  }
  if (!wasVisible && m_isVisible) {
    SetAlpha(0);
    // The camera entrance needs a real move, time to run and an active object; otherwise the
    // character is placed and simply fades in.
    if (isMove && duration > 0 && gameObject()->activeInHierarchy()) {
      StartRoutine(CameraEntrance(worldPosition, std::move(onComplete)));
      return;
    }
    transform()->SetPosition(worldPosition);
    FadeTo(1, duration, std::move(onComplete));
    return;
  }
  if (duration != 0 && gameObject()->activeInHierarchy()) {
    StartRoutine(MoveRoutine(worldPosition, duration, std::move(onComplete)));
    return;
  }
  transform()->SetPosition(worldPosition);
  Call(onComplete);
}

engine::Routine Character::MoveRoutine(Vector3 worldPosition, float duration, Callback onComplete) {
  engine::Routine move = StageTween::Move(transform(), worldPosition, duration);
  co_await std::move(move);
  Call(onComplete);
}

void Character::FadeTo(float alpha, float duration, Callback onComplete) {
  RenderCharacter* render = RenderCharacter::GetRenderCharacter();
  if (!render) {
    // Nothing to fade through: the character shows or hides as it is, and the
    // caller still goes on.
    engine::Log::Error("The render image \"RenderCharacter\" is missing; the fade of \"" + m_sourceDataName +
                       "\" ends at once.");
    Call(onComplete);
    return;
  }
  if (duration != 0 && gameObject()->activeInHierarchy()) {
    StartRoutine(FadeRoutine(alpha, duration, std::move(onComplete)));
    return;
  }
  render->SetAlpha(alpha);
  // Ends the render just as FadeRoutine does, so whoever fades again has to start it first, as
  // EntranceEnd and ZoomWithAlpha do.
  render->EndRender();
  Call(onComplete);
}

engine::Routine Character::FadeRoutine(float alpha, float duration, Callback onComplete) {
  // The image is looked up at every step instead of being captured, so one that disappears during
  // the fade is no longer touched.
  std::function<float()> get = [] {
    RenderCharacter* render = RenderCharacter::GetRenderCharacter();
    return render ? render->GetAlpha() : 0.0f;
  };
  std::function<void(float)> set = [](float a) {
    if (RenderCharacter* render = RenderCharacter::GetRenderCharacter()) render->SetAlpha(a);
  };
  engine::Routine fade = StageTween::CrossFadeAlpha(std::move(get), std::move(set), alpha, duration);
  co_await std::move(fade);
  if (RenderCharacter* render = RenderCharacter::GetRenderCharacter()) render->EndRender();
  Call(onComplete);
}

void Character::SetAlpha(float alpha) {
  if (RenderCharacter* render = RenderCharacter::GetRenderCharacter()) render->SetAlpha(alpha);
}

float Character::GetAlpha() const {
  RenderCharacter* render = RenderCharacter::GetRenderCharacter();
  return render ? render->GetAlpha() : 0.0f;
}

engine::Routine Character::StartRender() {
  RenderCharacter* render = RenderCharacter::GetRenderCharacter();
  if (!render) return {};
  return render->StartRenderRoutine(StageCamera(), transform(), m_isInForeground,
                                    m_Data ? m_Data->blendColor : engine::Color{});
}

engine::Routine Character::CameraEntrance(Vector3 worldPosition, Callback onComplete) {
  engine::Handle<Character> self(this);
  // The main and the stage camera can differ, so both are switched; EntranceEnd turns both back
  // on.
  Parallax::SetEnabledOn(engine::Camera::main(), false);
  Parallax::SetEnabledOn(StageCamera(), false);
  Background* background = Background::instance();
  if (background) background->SetFade({1.4f, 1.4f, 1.4f}, {0, 2, 0}, kEntranceFade);
  const std::string entranceZoom = KnownZoom(kEntranceZoom);
  transform()->SetLocalScale(ZoomSize::ZoomScale(entranceZoom));
  const Vector3 target{worldPosition.x, ZoomSize::ZoomPositionY(entranceZoom), worldPosition.z};
  // Starts 5 units above the target: for a target y of -3 the slide runs from 2 down to -3.
  transform()->SetPosition(target + Vector3{0, 5, 0});
  bool faded = false;
  // The callback writes to a local of this routine, so the wait below also keeps that local alive
  // until the fade is over.
  FadeTo(1, kEntranceFade, [&faded] { faded = true; });
  engine::WaitUntil fadeIn([&faded] { return faded; });
  co_await fadeIn;
  // The character may have been destroyed during the wait, so no member is touched before this
  // check.
  if (!self) co_return;
  // Started without being awaited, so the character's slide, the background's slide and the
  // closing routine run side by side.
  StartRoutine(StageTween::Move(transform(), target, kEntranceMove));
  if (background) StartRoutine(background->MoveTo(Vector3::zero(), kEntranceMove));
  StartRoutine(EntranceEnd(worldPosition, std::move(onComplete)));
}

engine::Routine Character::EntranceEnd(Vector3 worldPosition, Callback onComplete) {
  engine::Handle<Character> self(this);
  // Waits 2.4 + 1 = 3.4 seconds: the whole slide, then a second of rest on the close framing.
  engine::WaitForSeconds hold(kEntranceMove + 1.0f);
  co_await hold;
  if (!self) co_return;
  if (Background* background = Background::instance()) {
    background->SetFade(Vector3::one(), Vector3::zero(), kEntranceFade);
  }
  // The first fade ended the render, so it is started again before the alpha is used for the
  // second one.
  engine::Routine render = StartRender();
  co_await std::move(render);
  if (!self) co_return;
  // Hidden before the jump to the final place and scale, so the change isn't seen; the fade then
  // brings the character back.
  SetAlpha(0);
  transform()->SetPosition(worldPosition);
  // The entrance preset was never stored in m_zoom, so the character's own preset can be restored
  // from there.
  transform()->SetLocalScale(ZoomSize::ZoomScale(KnownZoom(m_zoom)));
  FadeTo(1, kEntranceFade, nullptr);
  // Lasts as long as the fade just started, so the parallax and onComplete come after the
  // character has reappeared.
  engine::WaitForSeconds fadeIn(kEntranceFade);
  co_await fadeIn;
  if (!self) co_return;
  Parallax::SetEnabledOn(engine::Camera::main(), true);
  Parallax::SetEnabledOn(StageCamera(), true);
  Call(onComplete);
}

// Depth is the model's local z, so the character's own position is untouched. A model already at
// exactly targetZ returns early and keeps its foreground flag. Otherwise the flag changes at once,
// ahead of the tween, and the next StartRender passes it on.
void Character::ChangeDepth(float targetZ, bool foreground) {
  engine::Transform* model = m_ModelTransform.Get();
  if (!model || model->localPosition().z == targetZ) return;
  m_isInForeground = foreground;
  if (gameObject()->activeInHierarchy()) {
    StartRoutine(StageTween::MoveLocalZ(model, targetZ, kDepthDuration));
    return;
  }
  Vector3 p = model->localPosition();
  model->SetLocalPosition({p.x, p.y, targetZ});
}

// A foregroundDistance of 2 puts the model at local z -2.
void Character::MoveToForeground() { ChangeDepth(-FablerSettings::foregroundDistance(), true); }
void Character::MoveToBackground() { ChangeDepth(kBackgroundDepth, false); }
void Character::MoveToInitialDistance() { ChangeDepth(0, false); }

void Character::SetMain() {
  if (CharacterAmbientReceiver* receiver = m_characterAmbientReceiver.Get()) receiver->RevertSelfColor();
}

// Overrides the model's own colour with the brightness for characters who aren't speaking, until
// SetMain reverts it.
void Character::SetMinor() {
  if (CharacterAmbientReceiver* receiver = m_characterAmbientReceiver.Get()) {
    receiver->OverrideSelfColor(FablerSettings::unspeakerbrightness());
  }
}

void Character::SetZoom(const std::string& requested, float zoomTime, bool use_alpha, bool zoombg) {
  const std::string zoom = KnownZoom(requested);
  // Compared after unknown names have become the default preset, so an unknown name does nothing
  // to a character already on the default. The early return skips the background as well.
  if (zoom == m_zoom) return;
  m_zoom = zoom;
  const bool active = gameObject()->activeInHierarchy();
  if (zoomTime <= 0 || !active) {
    transform()->SetLocalScale(ZoomSize::ZoomScale(zoom));
  } else if (use_alpha) {
    StartRoutine(ZoomWithAlpha(zoom, zoomTime));
  } else {
    StartRoutine(StageTween::Scale(transform(), ZoomSize::ZoomScale(zoom), zoomTime));
    StartRoutine(StageTween::MoveLocalY(transform(), ZoomSize::ZoomPositionY(zoom), zoomTime));
  }
  if (zoombg) {
    if (Background* background = Background::instance()) {
      // Only the background's scale changes; its present position is passed back in so that the
      // picture stays where it is.
      background->SetFade(ZoomSize::ZoomScaleBackground(zoom), background->GetLocalPosition(), zoomTime);
    }
  }
}

// Hides the change of size between two fades that each take half the time: with a zoomTime of 1,
// the character fades out for 0.5 seconds, is resized and moved while clear, and fades in for 0.5.
engine::Routine Character::ZoomWithAlpha(std::string zoom, float zoomTime) {
  engine::Handle<Character> self(this);
  engine::Routine first = StartRender();
  co_await std::move(first);
  if (!self) co_return;
  bool out = false;
  FadeTo(0, zoomTime / 2, [&out] { out = true; });
  engine::WaitUntil fadedOut([&out] { return out; });
  co_await fadedOut;
  if (!self) co_return;
  transform()->SetLocalScale(ZoomSize::ZoomScale(zoom));
  Vector3 local = transform()->localPosition();
  transform()->SetLocalPosition({local.x, ZoomSize::ZoomPositionY(zoom), local.z});
  // The fade-out ended the render, so it is started again, now with the new scale and height,
  // before the fade-in.
  engine::Routine second = StartRender();
  co_await std::move(second);
  if (!self) co_return;
  FadeTo(1, zoomTime / 2, nullptr);
}

void Character::SetExpression(const std::string& expressionType, Callback onExpressionStarted) {
  if (Creature2dController* controller = m_creature2DController.Get()) controller->SetFace(expressionType);
  // Called even without a controller, so a caller that waits for it still goes on.
  Call(onExpressionStarted);
}

void Character::SetAvatarAndAdornments(const std::string& avatar, const Names& adornments, Callback onAvatarStarted) {
  if (Creature2dController* controller = m_creature2DController.Get()) {
    controller->SetClothing(avatar);
    controller->SetProps(adornments);
  }
  Call(onAvatarStarted);
}

void Character::PlayAnimation(const std::string& animation) {
  Creature2dController* controller = m_creature2DController.Get();
  if (controller && !animation.empty()) controller->PlayAnimation(animation);
}

std::string Character::GetExpression() const {
  Creature2dController* controller = m_creature2DController.Get();
  return controller ? controller->GetFace() : FablerSettings::defaultExpression();
}

Character::Nullable<std::string> Character::GetAvatar() const {
  Creature2dController* controller = m_creature2DController.Get();
  // No value means there is no controller to ask, which differs from a controller that reports
  // empty clothing.
  if (!controller) return std::nullopt;
  return controller->GetClothing();
}

Character::Nullable<Character::Names> Character::GetAdornments() const {
  Creature2dController* controller = m_creature2DController.Get();
  if (!controller) return std::nullopt;
  return controller->GetProps();
}

void Character::Show() { Utils::Extension::ExtSetActive(gameObject(), true); }
void Character::Hide() { Utils::Extension::ExtSetActive(gameObject(), false); }

// Returns null, after logging with `what` as the name of the request, both when no manager is
// active and when the name is unknown. The static overloads then do nothing.
Character* Character::Find(const std::string& characterName, const char* what) {
  CharacterManager* manager = CharacterManager::active();
  Character* character = manager ? manager->GetCharacterInstance(characterName) : nullptr;
  if (!character) {
    engine::Log::Error(std::string(what) + ": no character \"" + characterName + "\" is on the stage.");
  }
  return character;
}

void Character::SetExpression(const std::string& characterName, const std::string& expression) {
  // The empty Callback selects the member overload, since the static one also takes two arguments.
  if (Character* c = Find(characterName, "SetExpression")) c->SetExpression(expression, Callback());
}

void Character::SetAvatarAndAdornments(const std::string& characterName, const std::string& avatar,
                                       const Names& adornments) {
  if (Character* c = Find(characterName, "SetAvatarAndAdornments")) c->SetAvatarAndAdornments(avatar, adornments, Callback());
}

void Character::SetZoom(const std::string& characterName, const std::string& zoom, float time, bool use_alpha,
                        bool zoombg) {
  if (Character* c = Find(characterName, "SetZoom")) c->SetZoom(zoom, time, use_alpha, zoombg);
}

void Character::PlayAnimation(const std::string& characterName, const std::string& animation) {
  if (Character* c = Find(characterName, "PlayAnimation")) c->PlayAnimation(animation);
}

}  // namespace Framework
