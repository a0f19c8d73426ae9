#pragma once
#include "engine/core/Component.h"

namespace engine {

class Transform;

// Settings for a whole UI subtree: an alpha multiplied into every graphic
// below, whether the controls below take input, and whether the graphics below
// are hit by taps at all. Groups multiply down the hierarchy until one that
// ignores its parent groups. A disabled group has no effect.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // The product of the alphas of the groups over t (t's own object included).
  static float GroupAlpha(const Transform* t);
  // False when a group over t is not interactable.
  static bool GroupsAllowInteraction(const Transform* t);
  // False when a group over t lets taps through.
  static bool GroupsBlockRaycasts(const Transform* t);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
