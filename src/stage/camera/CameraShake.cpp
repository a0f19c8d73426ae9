#include "stage/camera/CameraShake.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace Framework {

void CameraShake::Shake(float s) {
  if (s <= 0) return;
  const double end = engine::Time::time() + s;
  if (m_Shaking) {
    m_EndTime = std::max(m_EndTime, end);
    return;
  }
  m_EndTime = end;
  m_Origin = transform()->localPosition();
  m_Shaking = true;
  StartRoutine(ShakeRoutine());
}

void CameraShake::OnDisable() {
  if (!m_Shaking) return;
  transform()->SetLocalPosition(m_Origin);
  m_Shaking = false;
}

engine::Routine CameraShake::ShakeRoutine() {
  while (engine::Time::time() < m_EndTime) {
    transform()->SetLocalPosition(m_Origin + engine::Vector3{engine::Random::Range(-magnitude, magnitude),
                                                             engine::Random::Range(-magnitude, magnitude), 0});
    co_await engine::NextFrame{};
  }
  transform()->SetLocalPosition(m_Origin);
  m_Shaking = false;
}

}  // namespace Framework
