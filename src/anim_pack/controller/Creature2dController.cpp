/*
 * Forwards face, clothing, prop and trigger requests to a renderer and an animator, and remembers
 * the last face, clothing and props passed on. Requests made while no renderer is set are dropped,
 * not queued, and leave the remembered values untouched. Face and clothing also skip a value equal
 * to the remembered one, while props are sent again every time.
 */
#include "anim_pack/controller/Creature2dController.h"

#include "anim_pack/render/CreaturePackRenderer.h"
#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"

void Creature2dController::Awake() {
  if (!m_animator) m_animator = GetComponentInChildren<engine::Animator>(true);
}

void Creature2dController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_CreatureRenderer);
  map.Remap(m_animator);
}

void Creature2dController::SetFace(const std::string& face) {
  if (!m_CreatureRenderer || face == m_expression) return;
  m_expression = face;
  m_CreatureRenderer->UpdateEmotionKey(face);
}

void Creature2dController::SetClothing(const std::string& clothing) {
  if (!m_CreatureRenderer || clothing == m_avatar) return;
  m_avatar = clothing;
  m_CreatureRenderer->skin_swap = clothing;
}

void Creature2dController::SetProps(std::vector<std::string> props) {
  if (!m_CreatureRenderer) return;
  // Copied before the next line moves the list away, or the remembered props would be lost.
  m_props = props;
  m_CreatureRenderer->UpdatePropKeys(std::move(props));
}

void Creature2dController::ResetProps() {
  if (m_CreatureRenderer) m_CreatureRenderer->UpdatePropKeys({});
}

void Creature2dController::SetFaceInSecretScene(std::vector<std::string> faces) {
  if (m_CreatureRenderer) m_CreatureRenderer->UpdateEmotionKeyInSecretScene(std::move(faces));
}

void Creature2dController::PlayAnimation(const std::string& trigger) {
  if (m_CreatureRenderer && m_animator) m_animator->SetTrigger(trigger);
}
