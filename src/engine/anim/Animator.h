#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a controller's states on the object and its descendants. Each layer has a
// current state, maybe a transition into a next one, and a weight (layer 0 always
// counts fully). The animator evaluates once per frame after the frame's updates
// (or when Update is called), on scaled time times `speed`; with speed 0 the
// states stand still and the pose follows whatever Play sets.
//
// One evaluation of a layer: start the default state if none plays; apply a
// pending Play; advance time; end a finished transition; take the first transition
// that holds (any-state ones first); then write the pose and call the hooks' Update.
// A state that began in this evaluation neither advances, leaves, nor gets Update
// until the next one, so even a clip of length 0 shows its pose once.
class Animator : public Component {
 public:
  Animator() = default;
  Animator(const Animator& other);

  // Animator parameter and state ids: the CRC-32 of the name's UTF-8 bytes.
  static int StringToHash(std::string_view name);

  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const {
    return m_controller;
  }
  // Starts over: the parameters take their defaults and the layers their default states.
  void set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

  float speed() const { return m_speed; }
  void set_speed(float s) { m_speed = s; }

  // Unknown names, and a parameter of another type, log a warning and change nothing.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;

  // Plays a state at the next evaluation; id 0 is the layer's current state. Layer -1:
  // every layer that has the state. A normalized time of minus infinity starts another
  // state at 0 and keeps the time of the current one; a state that is already current
  // changes only its time. The hooks see Exit of the old state and Enter of the new.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
  }
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);

  int layerCount() const { return static_cast<int>(m_layers.size()); }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // The controller's hooks of type T (shared by every animator of the controller).
  template <class T>
  std::vector<T*> GetBehaviours() const;

  // Evaluates by `deltaTime` seconds (times speed).
  void Update(float deltaTime);

 protected:
  void LateUpdate() override;

 private:
  struct Parameter {
    AnimatorControllerParameterType type;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    AnimatorState* current = nullptr;
    float time = 0.0f;  // seconds into the current state
    AnimatorState* next = nullptr;
    float nextTime = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float weight = 1.0f;
    bool playPending = false;
    int playHash = 0;
    float playTime = kKeepTime;
  };

  const AnimatorControllerLayer* LayerDef(int layer) const;
  std::shared_ptr<AnimationClip> ClipOf(const AnimatorState* state) const;
  float LengthOf(const AnimatorState* state) const;
  AnimatorStateInfo InfoOf(const AnimatorState* state, float time) const;
  Parameter* Find(int id, AnimatorControllerParameterType type, const char* what);
  const Parameter* Find(int id) const;
  bool Holds(const AnimatorStateTransition& t, float normalizedTime) const;
  void EvaluateLayer(int index, float delta);
  void Enter(AnimatorState* state, float time, int layer);
  void Exit(AnimatorState* state, float time, int layer);
  void CallUpdate(AnimatorState* state, float time, int layer);
  void WritePose();

  std::shared_ptr<RuntimeAnimatorController> m_controller;
  std::map<int, Parameter> m_parameters;
  std::vector<LayerState> m_layers;
  float m_speed = 1.0f;
  uint64_t m_generation = 0;  // bumped when the controller changes under a hook
};

template <class T>
std::vector<T*> Animator::GetBehaviours() const {
  std::vector<T*> out;
  const AnimatorController* c = m_controller ? m_controller->controller() : nullptr;
  if (!c) return out;
  for (const auto& layer : c->layers()) {
    for (const auto& state : layer.states) {
      for (const auto& b : state->behaviours()) {
        if (T* t = dynamic_cast<T*>(b.get())) out.push_back(t);
      }
    }
  }
  return out;
}

}  // namespace engine
