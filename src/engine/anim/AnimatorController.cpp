/*
 * Builds the data an animator plays, layers holding states and states holding transitions, and
 * answers the lookups made on it by name hash. The Add methods append an entry and hand back a
 * reference so the caller can fill in the rest. An override controller owns no states: it passes
 * controller() down to its base and changes only which clip Resolve gives for a state's motion, so
 * one state graph can serve several sets of clips.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  return Animator::StringToHash(name) == shortNameHash;
}

// The hash is taken from m_name, not from the parameter, which has been moved from by then. This
// relies on m_name being declared before m_nameHash.
AnimatorState::AnimatorState(std::string name, std::shared_ptr<AnimationClip> motion)
    : m_name(std::move(name)), m_nameHash(Animator::StringToHash(m_name)), m_motion(std::move(motion)) {}

AnimatorStateTransition& AnimatorState::AddTransition(std::string destination) {
  // The returned reference points into the vector, so finish filling in one transition before
  // adding another to the same state: growth can move the elements.
  m_transitions.push_back({});
  m_transitions.back().destinationState = std::move(destination);
  return m_transitions.back();
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName,
                                                 std::shared_ptr<AnimationClip> motion) {
  // States are held by pointer, so a reference returned here stays valid as more states are added.
  states.push_back(std::make_shared<AnimatorState>(std::move(stateName), std::move(motion)));
  if (defaultState.empty()) defaultState = states.back()->name();
  return *states.back();
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destination) {
  anyStateTransitions.push_back({});
  anyStateTransitions.back().destinationState = std::move(destination);
  return anyStateTransitions.back();
}

AnimatorState* AnimatorControllerLayer::FindState(int nameHash) const {
  for (const auto& s : states) {
    if (s->nameHash() == nameHash) return s.get();
  }
  return nullptr;
}

AnimatorState* AnimatorControllerLayer::FindState(const std::string& stateName) const {
  return FindState(Animator::StringToHash(stateName));
}

AnimatorState* AnimatorControllerLayer::DefaultState() const {
  // A defaultState that matches no state falls back to the first one; null means the layer has no
  // states.
  if (AnimatorState* s = FindState(defaultState)) return s;
  return states.empty() ? nullptr : states.front().get();
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name,
                                                              AnimatorControllerParameterType type) {
  m_parameters.push_back({});
  m_parameters.back().name = std::move(name);
  m_parameters.back().type = type;
  return m_parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name, float defaultWeight) {
  m_layers.push_back({});
  m_layers.back().name = std::move(name);
  m_layers.back().defaultWeight = defaultWeight;
  return m_layers.back();
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> clips;
  for (const auto& layer : m_layers) {
    for (const auto& state : layer.states) {
      const auto& clip = state->motion();
      // Two states sharing one clip object list it once; the comparison is by pointer, so distinct
      // clips with equal names both stay.
      if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
    }
  }
  return clips;
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base)
    : m_base(std::move(base)) {
  if (m_base) m_name = m_base->name();
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Get(const std::string& clipName) const {
  for (const auto& [name, clip] : m_overrides) {
    if (name == clipName) return clip;
  }
  return nullptr;
}

void AnimatorOverrideController::Set(const std::string& clipName, std::shared_ptr<AnimationClip> clip) {
  auto it = std::find_if(m_overrides.begin(), m_overrides.end(),
                         [&](const auto& e) { return e.first == clipName; });
  // A null clip removes the entry, so Get never finds a stored null and a null result means not
  // replaced.
  if (!clip) {
    if (it != m_overrides.end()) m_overrides.erase(it);
    return;
  }
  if (it != m_overrides.end()) {
    it->second = std::move(clip);
  } else {
    m_overrides.emplace_back(clipName, std::move(clip));
  }
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::animationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> clips;
  if (!m_base) return clips;
  for (const auto& clip : m_base->animationClips()) clips.push_back(Resolve(clip));
  return clips;
}

const AnimatorController* AnimatorOverrideController::controller() const {
  return m_base ? m_base->controller() : nullptr;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Resolve(
    const std::shared_ptr<AnimationClip>& clip) const {
  // The base resolves first, but this controller's entry, looked up by the name of the clip passed
  // in, wins. If the base maps run to sprint and this one maps run to dash, run gives dash.
  std::shared_ptr<AnimationClip> base = m_base ? m_base->Resolve(clip) : clip;
  if (!clip) return base;
  if (auto replaced = Get(clip->name())) return replaced;
  return base;
}

}  // namespace engine
