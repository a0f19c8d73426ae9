/*
 * Runs the state machine of each controller layer and writes the blended result to the object and
 * its descendants. LateUpdate passes the frame time to Update, which advances the layers one by
 * one in EvaluateLayer and then samples and mixes their clips in WritePose. Play only leaves a
 * request on a layer for its next evaluation. State behaviours are called in the middle of an
 * evaluation and may replace the controller, which rebuilds the layers; m_generation reveals this,
 * and the pass is then given up.
 */
#include "engine/anim/Animator.h"

#include <zlib.h>

#include <algorithm>

#include "engine/anim/AnimationTargets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// One property's value while poses are mixed. The flags tell a property that nothing has keyed yet
// from one keyed to 0 or to a null sprite.
struct PoseValue {
  bool hasFloat = false;
  float value = 0.0f;
  bool hasSprite = false;
  std::shared_ptr<Sprite> sprite;
};
using Pose = std::map<std::pair<std::string, AnimatedProperty>, PoseValue>;

// Lays `from` over `into` with weight w: floats mix, sprites switch from half on.
void Blend(Pose& into, const Pose& from, float w) {
  for (const auto& [key, v] : from) {
    PoseValue& target = into[key];
    if (v.hasFloat) {
      // From 10 towards 20 with weight 0.25 gives 12.5. A property missing from `into` takes the
      // new value whole, whatever the weight, as there is nothing to mix it with.
      target.value = target.hasFloat ? target.value + (v.value - target.value) * w : v.value;
      target.hasFloat = true;
    }
    if (v.hasSprite && (!target.hasSprite || w >= 0.5f)) {
      target.sprite = v.sprite;
      target.hasSprite = true;
    }
  }
}

// Walks down one child name per path part. An empty path gives the root itself, the first child of
// a matching name wins, and a missing part gives null.
GameObject* FindByPath(GameObject* root, const std::string& path) {
  Transform* t = root->transform();
  size_t start = 0;
  while (t && start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Transform* found = nullptr;
    for (Transform* child : t->children()) {
      if (child->gameObject()->name() == part) {
        found = child;
        break;
      }
    }
    t = found;
    start = slash == std::string::npos ? path.size() : slash + 1;
  }
  return t ? t->gameObject() : nullptr;
}

}  // namespace

// The CRC-32 of the name's bytes, kept as a signed int, so ids can be negative. Parameters are
// stored under this id, not under their name.
int Animator::StringToHash(std::string_view name) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
  return static_cast<int>(static_cast<uint32_t>(crc));
}

// The copy shares the controller and takes the speed, but its parameters and layers start from the
// controller's defaults, not from the other's running state.
Animator::Animator(const Animator& other) : Component(other), m_speed(other.m_speed) {
  set_runtimeAnimatorController(other.m_controller);
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
  m_controller = std::move(controller);
  // Tells an evaluation further up the call stack that its reference into m_layers is about to
  // become invalid.
  ++m_generation;
  m_parameters.clear();
  m_layers.clear();
  const AnimatorController* c = m_controller ? m_controller->controller() : nullptr;
  if (!c) return;
  for (const auto& p : c->parameters()) {
    Parameter& param = m_parameters[StringToHash(p.name)];
    param.type = p.type;
    param.f = p.defaultFloat;
    param.i = p.defaultInt;
    param.b = p.defaultBool;
  }
  for (const auto& layer : c->layers()) {
    LayerState state;
    state.weight = layer.defaultWeight;
    m_layers.push_back(state);
  }
}

// The lookup for setters: an unknown id or a parameter of another type gives a warning and null,
// so the set is ignored. Getters use the other overload, which checks no type and stays silent.
Animator::Parameter* Animator::Find(int id, AnimatorControllerParameterType type, const char* what) {
  auto it = m_parameters.find(id);
  if (it == m_parameters.end() || it->second.type != type) {
    Log::Warning(std::string("Animator ") + what + ": no parameter of that type with id " +
                 std::to_string(id) + " on \"" + name() + "\"");
    return nullptr;
  }
  return &it->second;
}

const Animator::Parameter* Animator::Find(int id) const {
  auto it = m_parameters.find(id);
  return it == m_parameters.end() ? nullptr : &it->second;
}

// A trigger stays set until a taken transition that tests it clears it, or until ResetTrigger.
void Animator::SetTrigger(int id) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(int id, bool value) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(int id) const {
  const Parameter* p = Find(id);
  return p && p->b;
}
void Animator::SetFloat(int id, float value) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(int id) const {
  const Parameter* p = Find(id);
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(int id) const {
  const Parameter* p = Find(id);
  return p ? p->i : 0;
}

// A negative layer addresses every layer that has the state; hash 0 stands for the state a layer
// is already in. A second Play before the next evaluation overwrites the first on the same layer.
// For an explicit layer, a missing state is noticed only in EvaluateLayer.
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  bool found = false;
  for (int i = 0; i < layerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    if (layer < 0 && stateNameHash != 0 && !LayerDef(i)->FindState(stateNameHash)) continue;
    LayerState& l = m_layers[i];
    l.playPending = true;
    l.playHash = stateNameHash;
    l.playTime = normalizedTime;
    found = true;
  }
  if (!found) {
    Log::Warning("Animator.Play: no layer has a state with id " + std::to_string(stateNameHash) +
                 " on \"" + name() + "\"");
  }
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  return m_layers[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) return;
  m_layers[layer].weight = weight;
}

const AnimatorControllerLayer* Animator::LayerDef(int layer) const {
  const AnimatorController* c = m_controller ? m_controller->controller() : nullptr;
  if (!c || layer < 0 || layer >= static_cast<int>(c->layers().size())) return nullptr;
  return &c->layers()[layer];
}

// Lengths and sampled poses both get their clip here, so times scaled by the length fit the clip
// that is shown.
std::shared_ptr<AnimationClip> Animator::ClipOf(const AnimatorState* state) const {
  if (!state) return nullptr;
  return m_controller ? m_controller->Resolve(state->motion()) : state->motion();
}

float Animator::LengthOf(const AnimatorState* state) const {
  auto clip = ClipOf(state);
  return clip ? clip->length() : 0.0f;
}

// The normalized time is not wrapped: 3 seconds into a 2 second clip gives 1.5, so the whole part
// counts finished loops.
AnimatorStateInfo Animator::InfoOf(const AnimatorState* state, float time) const {
  AnimatorStateInfo info;
  if (!state) return info;
  auto clip = ClipOf(state);
  info.shortNameHash = state->nameHash();
  info.fullPathHash = state->nameHash();
  info.length = clip ? clip->length() : 0.0f;
  // A clip of no length has run through at once.
  info.normalizedTime = info.length > 0.0f ? time / info.length : 1.0f;
  info.speed = state->speed();
  info.loop = clip && clip->isLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return InfoOf(m_layers[layer].current, m_layers[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return InfoOf(m_layers[layer].next, m_layers[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && m_layers[layer].next != nullptr;
}

bool Animator::Holds(const AnimatorStateTransition& t, float normalizedTime) const {
  // Without conditions or an exit time nothing could hold the transition back, so it is never
  // taken.
  if (t.conditions.empty() && !t.hasExitTime) return false;
  // Compared with the unwrapped time: an exit time of 0.75, once passed, stays passed in later
  // loops too.
  if (t.hasExitTime && normalizedTime < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Parameter* p = Find(StringToHash(c.parameter));
    if (!p) return false;
    float v = p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i) : p->f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p->b; break;
      case AnimatorConditionMode::IfNot: ok = !p->b; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// The list is copied and the info built before the first call, so the behaviours all get the same
// info and a callback may alter the state's list without upsetting the loop.
void Animator::Enter(AnimatorState* state, float time, int layer) {
  auto behaviours = state->behaviours();
  AnimatorStateInfo info = InfoOf(state, time);
  for (const auto& b : behaviours) b->OnStateEnter(*this, info, layer);
}

void Animator::Exit(AnimatorState* state, float time, int layer) {
  auto behaviours = state->behaviours();
  AnimatorStateInfo info = InfoOf(state, time);
  for (const auto& b : behaviours) b->OnStateExit(*this, info, layer);
}

void Animator::CallUpdate(AnimatorState* state, float time, int layer) {
  auto behaviours = state->behaviours();
  AnimatorStateInfo info = InfoOf(state, time);
  for (const auto& b : behaviours) b->OnStateUpdate(*this, info, layer);
}

// Advances one layer in a fixed order: enter the default state, carry out a pending Play, move
// time on, finish or start a transition, then call the update callbacks. Each callback that more
// work follows needs a changed() check, because `l` dangles once the controller has been replaced.
void Animator::EvaluateLayer(int index, float delta) {
  const AnimatorControllerLayer* def = LayerDef(index);
  if (!def) return;
  const uint64_t generation = m_generation;
  auto changed = [&] { return m_generation != generation; };
  LayerState& l = m_layers[index];
  bool began = false;
  bool nextBegan = false;

  // A pending Play skips this, so a Play made before the first evaluation never enters the default
  // state.
  if (!l.current && !l.playPending) {
    AnimatorState* first = def->DefaultState();
    if (!first) return;
    l.current = first;
    l.time = 0.0f;
    began = true;
    Enter(first, 0.0f, index);
    if (changed()) return;
  }

  if (l.playPending) {
    l.playPending = false;
    AnimatorState* target = l.playHash == 0 ? (l.current ? l.current : def->DefaultState())
                                            : def->FindState(l.playHash);
    if (!target) {
      Log::Warning("Animator.Play: no state with id " + std::to_string(l.playHash) + " on layer " +
                   std::to_string(index) + " of \"" + name() + "\"");
    } else {
      float len = LengthOf(target);
      bool hasTime = std::isfinite(l.playTime);
      if (l.next) {
        AnimatorState* abandoned = l.next;
        float abandonedTime = l.nextTime;
        // Cleared before the callback, so a behaviour that asks finds the transition already over.
        l.next = nullptr;
        Exit(abandoned, abandonedTime, index);
        if (changed()) return;
      }
      if (target == l.current) {
        // Playing the current state only moves its time, with no exit or enter: 0.5 on a 2 second
        // clip sets 1 second. A non-finite time leaves it where it is.
        if (hasTime) l.time = l.playTime * len;
      } else {
        if (l.current) {
          AnimatorState* old = l.current;
          l.current = nullptr;
          Exit(old, l.time, index);
          if (changed()) return;
        }
        l.current = target;
        l.time = hasTime ? l.playTime * len : 0.0f;
        Enter(target, l.time, index);
        if (changed()) return;
      }
      began = true;
    }
  }
  if (!l.current) return;

  if (!began) {
    // Held at 0, so a state running backwards stops at its start.
    l.time = std::max(0.0f, l.time + delta * l.current->speed());
    if (l.next) {
      l.nextTime = std::max(0.0f, l.nextTime + delta * l.next->speed());
      // The absolute value lets a transition finish even when the animator runs backwards. State
      // speeds do not affect its duration.
      l.elapsed += std::fabs(delta);
      if (l.elapsed >= l.duration) {
        AnimatorState* old = l.current;
        float oldTime = l.time;
        // The next state was entered when the transition began, so only the old one gets a
        // callback here.
        l.current = l.next;
        l.time = l.nextTime;
        l.next = nullptr;
        Exit(old, oldTime, index);
        if (changed()) return;
      }
    }
  }

  // A state that began in this evaluation shows its pose once before it may leave.
  if (!l.next && !began) {
    float nt = InfoOf(l.current, l.time).normalizedTime;
    const AnimatorStateTransition* taken = nullptr;
    // Transitions from any state go before the state's own, and the first that holds wins. The
    // current state is left out as a destination, since a lasting condition would otherwise
    // restart it again and again.
    for (const auto& t : def->anyStateTransitions) {
      AnimatorState* dest = def->FindState(t.destinationState);
      if (dest && dest != l.current && Holds(t, nt)) {
        taken = &t;
        break;
      }
    }
    if (!taken) {
      for (const auto& t : l.current->transitions()) {
        if (Holds(t, nt)) {
          taken = &t;
          break;
        }
      }
    }
    AnimatorState* dest = taken ? def->FindState(taken->destinationState) : nullptr;
    if (taken && !dest) {
      Log::Warning("Animator: transition to unknown state \"" + taken->destinationState + "\"");
    }
    if (dest) {
      // Only the triggers of the taken transition are used up, and before the callbacks, so a
      // trigger set by a behaviour during the change survives.
      for (const AnimatorCondition& c : taken->conditions) {
        auto it = m_parameters.find(StringToHash(c.parameter));
        if (it != m_parameters.end() && it->second.type == AnimatorControllerParameterType::Trigger) {
          it->second.b = false;
        }
      }
      // The offset is a fraction of the destination's clip: 0.25 of 2 seconds starts it at 0.5
      // seconds.
      float start = taken->offset * LengthOf(dest);
      // With no duration the states swap at once, exit before enter. Otherwise the destination is
      // entered now and both run side by side until `elapsed` reaches the duration.
      if (taken->duration <= 0.0f) {
        AnimatorState* old = l.current;
        float oldTime = l.time;
        l.current = dest;
        l.time = start;
        began = true;
        Exit(old, oldTime, index);
        if (changed()) return;
        Enter(dest, start, index);
        if (changed()) return;
      } else {
        l.next = dest;
        l.nextTime = start;
        l.elapsed = 0.0f;
        l.duration = taken->duration;
        nextBegan = true;
        Enter(dest, start, index);
        if (changed()) return;
      }
    }
  }

  // States that began in this pass get their first update callback in a later one.
  if (!began && l.current) {
    CallUpdate(l.current, l.time, index);
    if (changed()) return;
  }
  if (l.next && !nextBegan) CallUpdate(l.next, l.nextTime, index);
}

void Animator::Update(float deltaTime) {
  if (!m_controller) return;
  const uint64_t generation = m_generation;
  float delta = deltaTime * m_speed;
  for (int i = 0; i < layerCount(); ++i) {
    EvaluateLayer(i, delta);
    // The new layers have not been evaluated yet, so no pose is written this time.
    if (m_generation != generation) return;
  }
  WritePose();
}

void Animator::LateUpdate() { Update(Time::deltaTime()); }

namespace {

void Sample(const AnimationClip& clip, float time, Pose& pose) {
  float len = clip.length();
  float t = 0.0f;
  // At 2.5 seconds a looping clip of 1 second is sampled at 0.5, and at exactly 1 second it is
  // back at 0. Others hold their last pose.
  if (len > 0.0f) t = clip.isLooping() ? std::fmod(std::max(time, 0.0f), len) : std::clamp(time, 0.0f, len);
  for (const auto& c : clip.curves()) {
    PoseValue& v = pose[{c.path, c.property}];
    v.hasFloat = true;
    v.value = c.curve.Evaluate(t);
  }
  for (const auto& s : clip.spriteBindings()) {
    PoseValue& v = pose[{s.path, AnimatedProperty::Sprite}];
    v.hasSprite = true;
    v.sprite = AnimationClip::SpriteAt(s, t);
  }
}

}  // namespace

void Animator::WritePose() {
  Pose total;
  for (int i = 0; i < layerCount(); ++i) {
    const LayerState& l = m_layers[i];
    if (!l.current) continue;
    // The first layer is the base and counts fully, whatever weight is set on it.
    float w = i == 0 ? 1.0f : std::clamp(l.weight, 0.0f, 1.0f);
    if (w <= 0.0f) continue;
    Pose layerPose;
    if (auto clip = ClipOf(l.current)) Sample(*clip, l.time, layerPose);
    if (l.next) {
      Pose nextPose;
      if (auto clip = ClipOf(l.next)) Sample(*clip, l.nextTime, nextPose);
      // The transition is mixed inside the layer before the layer goes over those below: 0.1 of
      // 0.4 seconds elapsed gives the next state a weight of 0.25.
      Blend(layerPose, nextPose, l.duration > 0 ? std::clamp(l.elapsed / l.duration, 0.0f, 1.0f) : 1.0f);
    }
    Blend(total, layerPose, w);
  }
  GameObject* root = gameObject();
  for (const auto& [key, v] : total) {
    GameObject* target = FindByPath(root, key.first);
    // Paths are looked up again for each write, so renamed or removed children are simply skipped.
    if (!target) continue;
    if (v.hasSprite) AnimationTargets::WriteSprite(*target, v.sprite);
    if (v.hasFloat) AnimationTargets::Write(*target, key.second, v.value);
  }
}

}  // namespace engine
