/*
 * Records the particle settings of an effect in Awake and later writes them back multiplied by the
 * change in root scale. initialSizes is a flat list without keys, so UpdateScale must walk the
 * systems in the same order, with the same renderers, as Awake did.
 */
#include "ui/toolkit/ParticleScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"

namespace Lanternfall::UI {

namespace {

void MoveApart(engine::Transform* t, engine::Vector3 ratio) {
  for (engine::Transform* child : t->children()) {
    // Each descendant's offset takes the ratio, at every depth, because the root's restored scale
    // will no longer supply it.
    child->SetLocalPosition(engine::Vector3::Scale(child->localPosition(), ratio));
    MoveApart(child, ratio);
  }
}

// A recorded axis of 0 gives no ratio; that axis is left as it is.
float AxisRatio(float now, float recorded) { return recorded == 0 ? 1 : now / recorded; }

}  // namespace

void ParticleScaler::Awake() {
  for (engine::ParticleSystem* system : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
    initialSizes.push_back(system->startSize());
    initialSizes.push_back(system->startSpeed());
    if (const auto* renderer = system->GetComponent<engine::ParticleSystemRenderer>()) {
      initialSizes.push_back(renderer->lengthScale());
      initialSizes.push_back(renderer->velocityScale());
    }
  }
  initalScaleVector3 = transform()->localScale();
  initialScale = initalScaleVector3.magnitude();
}

void ParticleScaler::UpdateScale() {
  // An effect recorded at scale 0 has no size to grow from.
  if (initialScale == 0) return;
  // Scale (1,1,1) grown to (2,2,2) gives 3.464 / 1.732 = 2. The ratio multiplies the recorded
  // values, not the current ones, so repeated calls do not compound.
  const float ratio = transform()->localScale().magnitude() / initialScale;
  size_t at = 0;
  for (engine::ParticleSystem* system : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
    auto* renderer = system->GetComponent<engine::ParticleSystemRenderer>();
    const size_t needed = renderer ? 4 : 2;
    if (at + needed > initialSizes.size()) {
      engine::Log::Error("ParticleScaler on " + name() + ": its particle systems are not those recorded");
      return;
    }
    system->set_startSize(ratio * initialSizes[at]);
    system->set_startSpeed(ratio * initialSizes[at + 1]);
    if (renderer) {
      // A stretched renderer keeps its length scale, yet its recorded value still takes up a slot.
      if (renderer->renderMode() != engine::ParticleSystemRenderMode::Stretch)
        renderer->set_lengthScale(ratio * initialSizes[at + 2]);
      renderer->set_velocityScale(ratio * initialSizes[at + 3]);
    }
    at += needed;
  }
}

void ParticleScaler::UpdateScale2() {
  UpdateScale();
  const engine::Vector3 now = transform()->localScale();
  const engine::Vector3 ratio{AxisRatio(now.x, initalScaleVector3.x), AxisRatio(now.y, initalScaleVector3.y),
                              AxisRatio(now.z, initalScaleVector3.z)};
  // The root scale is restored last, since both ratios are read from it. At double scale a child
  // at x = 3 moves to 6, the distance the scale had given it.
  MoveApart(transform(), ratio);
  transform()->SetLocalScale(initalScaleVector3);
}

}  // namespace Lanternfall::UI
