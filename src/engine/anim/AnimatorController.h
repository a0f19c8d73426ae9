#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

// A way out of a state (or of any state). It is taken when all its conditions hold
// and, with an exit time, once the state's normalized time has reached it; triggers
// it tests are used up. A transition with neither conditions nor exit time is never
// taken. `duration` seconds of cross-fade, `offset` the normalized start time.
struct AnimatorStateTransition {
  std::string destinationState;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;
  float offset = 0.0f;
  std::vector<AnimatorCondition> conditions;
};

class AnimatorState {
 public:
  explicit AnimatorState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr);

  const std::string& name() const { return m_name; }
  int nameHash() const { return m_nameHash; }
  const std::shared_ptr<AnimationClip>& motion() const { return m_motion; }
  void set_motion(std::shared_ptr<AnimationClip> clip) { m_motion = std::move(clip); }
  float speed() const { return m_speed; }
  void set_speed(float s) { m_speed = s; }

  AnimatorStateTransition& AddTransition(std::string destination);
  const std::vector<AnimatorStateTransition>& transitions() const { return m_transitions; }

  template <class T, class... Args>
  std::shared_ptr<T> AddStateMachineBehaviour(Args&&... args) {
    auto b = std::make_shared<T>(std::forward<Args>(args)...);
    m_behaviours.push_back(b);
    return b;
  }
  const std::vector<std::shared_ptr<StateMachineBehaviour>>& behaviours() const {
    return m_behaviours;
  }

 private:
  std::string m_name;
  int m_nameHash;
  std::shared_ptr<AnimationClip> m_motion;
  float m_speed = 1.0f;
  std::vector<AnimatorStateTransition> m_transitions;
  std::vector<std::shared_ptr<StateMachineBehaviour>> m_behaviours;
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;
  std::vector<std::shared_ptr<AnimatorState>> states;  // the first added is the default
  std::string defaultState;
  std::vector<AnimatorStateTransition> anyStateTransitions;

  AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> motion = nullptr);
  AnimatorStateTransition& AddAnyStateTransition(std::string destination);
  AnimatorState* FindState(int nameHash) const;
  AnimatorState* FindState(const std::string& stateName) const;
  AnimatorState* DefaultState() const;
};

// What an animator plays: its controller, or an override laid over one.
class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;
  const std::string& name() const { return m_name; }
  void set_name(std::string name) { m_name = std::move(name); }
  // The clips of the states, each once, in the order the layers and states list
  // them; an override shows its replacement in place.
  virtual std::vector<std::shared_ptr<AnimationClip>> animationClips() const = 0;
  // The controller holding the layers, states and parameters.
  virtual const class AnimatorController* controller() const = 0;
  // The clip a state plays instead of `clip`.
  virtual std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& clip) const {
    return clip;
  }

 protected:
  std::string m_name;
};

class AnimatorController : public RuntimeAnimatorController {
 public:
  AnimatorController() = default;
  explicit AnimatorController(std::string name) { m_name = std::move(name); }

  AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
  const std::vector<AnimatorControllerParameter>& parameters() const { return m_parameters; }
  AnimatorControllerLayer& AddLayer(std::string name, float defaultWeight = 1.0f);
  std::vector<AnimatorControllerLayer>& layers() { return m_layers; }
  const std::vector<AnimatorControllerLayer>& layers() const { return m_layers; }

  std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
  const AnimatorController* controller() const override { return this; }

 private:
  std::vector<AnimatorControllerParameter> m_parameters;
  std::vector<AnimatorControllerLayer> m_layers;
};

// A controller whose clips are replaced by clip name. Setting an entry to none
// brings the original clip back.
class AnimatorOverrideController : public RuntimeAnimatorController {
 public:
  explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base);

  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const {
    return m_base;
  }
  // None when the clip is not replaced.
  std::shared_ptr<AnimationClip> Get(const std::string& clipName) const;
  void Set(const std::string& clipName, std::shared_ptr<AnimationClip> clip);
  std::shared_ptr<AnimationClip> operator[](const std::string& clipName) const { return Get(clipName); }
  int overridesCount() const { return static_cast<int>(m_overrides.size()); }

  std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
  const AnimatorController* controller() const override;
  std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& clip) const override;

 private:
  std::shared_ptr<RuntimeAnimatorController> m_base;
  std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> m_overrides;
};

}  // namespace engine
