/*
 * Clones a location's object templates under the background and keeps handles to the clones, so
 * that the next draw or an unload can remove them. The first clone with a creature controller
 * below it becomes the target of later expression changes.
 */
#include "stage/background/BackgroundObjectDrawer.h"

#include "anim_pack/controller/Creature2dController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/device/Log.h"
#include "stage/background/BackgroundData.h"

namespace Framework {

void BackgroundObjectDrawer::DrawBgos(engine::GameObject* background, const BackgroundData* data,
                                      const std::vector<engine::Handle<engine::GameObject>>* bgos) {
  // Cleared before the switch is checked, so with drawing off the earlier objects stay up but take
  // no more expressions.
  m_creature2DController.Reset();
  if (!s_EnableBGO) return;
  UnloadBgos();
  if (!bgos) return;
  for (size_t i = 0; i < bgos->size(); ++i) {
    const engine::GameObject* templ = (*bgos)[i].Get();
    if (!templ) {
      engine::Log::Warning("The current Background has unreferenced bgos.");
      // Skipping leaves i in step with the position and rotation lists: with an empty handle at 1,
      // the object at 2 still takes bgosPos[2].
      continue;
    }
    engine::GameObject* copy = engine::Object::Instantiate(templ);
    if (!copy) continue;
    engine::Transform* t = copy->transform();
    m_Bgos.emplace_back(t);
    // Parented before it is placed, because the local position counts from the parent.
    if (background) t->SetParent(background->transform(), true);
    if (data && i < data->bgosPos.size()) t->SetLocalPosition(data->bgosPos[i]);
    if (data && i < data->bgosRot.size()) t->SetRotation(engine::Quaternion::Euler(data->bgosRot[i]));
    if (!m_creature2DController) m_creature2DController = copy->GetComponentInChildren<Creature2dController>(true);
  }
}

void BackgroundObjectDrawer::UnloadBgos() {
  for (auto& bgo : m_Bgos) {
    if (engine::Transform* t = bgo.Get()) {
      t->gameObject()->SetActive(false);
      engine::Object::Destroy(t->gameObject());
    }
  }
  m_Bgos.clear();
}

bool BackgroundObjectDrawer::UpdateExpression(const std::vector<std::string>& expressions) {
  Creature2dController* controller = m_creature2DController.Get();
  if (!controller) return false;
  controller->SetFaceInSecretScene(expressions);
  return true;
}

}  // namespace Framework
