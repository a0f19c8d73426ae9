/*
 * Ties a component to its object and the running engine: it leaves the frame passes when destroyed
 * or when a base hook runs, and reports enabled changes.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
  // Without a current engine there are no passes to leave.
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  engine->updatePass_.Remove(this, updateSlot_);
  engine->lateUpdatePass_.Remove(this, lateUpdateSlot_);
}

void Component::Update() {
  if (Engine* engine = Engine::TryCurrent()) engine->updatePass_.Remove(this, updateSlot_);
}

void Component::LateUpdate() {
  if (Engine* engine = Engine::TryCurrent()) engine->lateUpdatePass_.Remove(this, lateUpdateSlot_);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // Gives the returned reference something lasting to refer to while no object is attached.
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Unattached, only the flag changes.
  if (gameObject_) Engine::Current().Refresh(this);
}

std::unique_ptr<Component> Component::Clone() const {
  if (!cloner_) {
    throw std::logic_error("a component of '" + name() +
                           "' cannot be copied: its class has no copy constructor and no Clone");
  }
  return cloner_(*this);
}

// The enabled flag is not consulted, so disabling a component does not by itself bar its routines.
bool Component::CanRunRoutines() const {
  return gameObject_ && gameObject_->activeInHierarchy() && !gameObject_->isTemplate() &&
         !destroying_ && !gameObject_->isDestroying();
}

std::string Component::RoutineOwnerName() const { return name(); }

}  // namespace engine
