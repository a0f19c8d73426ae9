/*
 * Moves a figure around by easing it toward a target that is redrawn after a random number of
 * updates. PickTarget chooses the target, pace and facing, and Update takes one step and picks the
 * matching animation. Time is counted in updates, not seconds, so the speed follows the update
 * rate.
 */
#include "anim_pack/controller/HummerScript.h"

#include <cmath>

#include "anim_pack/render/CreaturePackRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace {
// The parent is moved when there is one, so the object carrying this script keeps its place within
// the figure.
engine::Transform* Figure(engine::Component& c) {
  auto* t = c.transform();
  return t->parent() ? t->parent() : t;
}
}  // namespace

void HummerScript::Start() {
  for (auto* t = transform(); t && !pack_renderer; t = t->parent())
    pack_renderer = t->gameObject()->GetComponent<CreaturePackRenderer>();
  PickTarget();
  if (pack_renderer) pack_renderer->local_time_scale = static_cast<float>(engine::Random::Range(55, 70));
}

void HummerScript::PickTarget() {
  state_cnter = 0;
  state_duration = engine::Random::Range(30, 200);
  move_ratio = engine::Random::Range(0.015f, 0.035f);
  const float r = engine::Random::Range(0.0f, 10.0f);
  auto* figure = Figure(*this);
  const engine::Vector3 at = figure->position();
  // Roughly half of the picks choose a new spot; the others hold the current position, which makes
  // the figure hover.
  if (r > 5.0f) {
    target_pos = {engine::Random::Range(-42.0f, 42.0f), engine::Random::Range(-18.0f, 30.0f), target_pos.z};
  } else {
    target_pos = at;
  }
  // Within 5 units sideways the old facing stays, which avoids flipping on tiny moves. A target to
  // the right gives the negative, mirrored x scale.
  if (std::fabs(target_pos.x - at.x) > 5.0f)
    figure->SetLocalScale(target_pos.x > at.x ? engine::Vector3(-0.7f, 0.7f, 0.7f) : engine::Vector3(0.7f, 0.7f, 0.7f));
}

void HummerScript::Update() {
  state_cnter += 1;
  if (state_duration < state_cnter) PickTarget();
  auto* figure = Figure(*this);
  engine::Vector3 at = figure->position();
  float dx = (target_pos.x - at.x) * move_ratio;
  float dy = (target_pos.y - at.y) * move_ratio;
  float dz = (target_pos.z - at.z) * move_ratio;
  const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Caps the step: 100 units away at a ratio of 0.03 would give 3, which is scaled back to 2.5.
  if (len > 2.5f) {
    dx *= 2.5f / len;
    dy *= 2.5f / len;
  }
  const float ex = target_pos.x - at.x, ey = target_pos.y - at.y, ez = target_pos.z - at.z;
  const float distance = std::sqrt(ex * ex + ey * ey + ez * ez);
  figure->SetPosition({at.x + dx, at.y + dy, at.z});
  if (pack_renderer && pack_renderer->pack_player)
    pack_renderer->pack_player->blendToAnimation(distance <= 5.0f ? "hover" : "fly", 0.1f);
}
