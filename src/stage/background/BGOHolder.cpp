/*
 * Keeps a list of background objects and the copies placed for them in the scene. AddBGO fills an
 * entry, lets CreateInstance place its copy and then stores it. The getters walk the list through
 * one helper and give one value per entry in list order, so the same index means the same object
 * in each result. Positions and rotations come from the live copies, not from the stored
 * placement.
 */
#include "stage/background/BGOHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace Framework {

void BGOHolder::AddBGO(engine::GameObject* bgoTemplate, engine::Vector3 position, engine::Vector3 rotation,
                       const std::string& bundle) {
  BGO bgo;
  bgo.m_BGOTemplate = bgoTemplate;
  bgo.m_BGOPosition = position;
  bgo.m_BGORotation = rotation;
  bgo.m_BGOBundle = bundle;
  // Runs before the push so that the stored entry already holds its copy. Without a template the
  // entry is stored with no copy.
  CreateInstance(bgo);
  if (!m_BGOs) m_BGOs.emplace();
  m_BGOs->push_back(std::move(bgo));
}

void BGOHolder::CreateInstance(BGO& bgo) {
  engine::GameObject* templ = bgo.m_BGOTemplate.Get();
  // Returning before the destroy below keeps an earlier copy when the template is gone.
  if (!templ) return;
  if (engine::GameObject* previous = bgo.m_BGOInstance.Get()) engine::Object::DestroyImmediate(previous);
  engine::GameObject* copy = engine::Object::Instantiate(templ);
  if (!copy) return;
  copy->transform()->SetParent(transform(), true);
  // World placement is set after parenting, so the holder's own transform does not shift it.
  copy->transform()->SetPosition(bgo.m_BGOPosition);
  copy->transform()->SetRotation(engine::Quaternion::Euler(bgo.m_BGORotation));
  bgo.m_BGOInstance = copy;
}

void BGOHolder::RemoveBGO(int index) {
  if (!m_BGOs || index < 0 || index >= static_cast<int>(m_BGOs->size())) return;
  if (engine::GameObject* copy = (*m_BGOs)[index].m_BGOInstance.Get()) engine::Object::DestroyImmediate(copy);
  m_BGOs->erase(m_BGOs->begin() + index);
}

// The list stays present but empty, which the getters report as none, just like a list never
// created.
void BGOHolder::Clear() {
  if (m_BGOs) m_BGOs->clear();
}

namespace {

template <class T, class F>
Kestrix::BaseGame::Nullable<std::vector<T>> Each(const Kestrix::BaseGame::Nullable<std::vector<BGOHolder::BGO>>& list,
                                                 F f) {
  if (!list || list->empty()) return std::nullopt;
  std::vector<T> out;
  for (const auto& bgo : *list) out.push_back(f(bgo));
  return out;
}

}  // namespace

Kestrix::BaseGame::Nullable<std::vector<engine::GameObject*>> BGOHolder::GetTemplates() const {
  return Each<engine::GameObject*>(m_BGOs, [](const BGO& b) { return b.m_BGOTemplate.Get(); });
}

Kestrix::BaseGame::Nullable<std::vector<engine::Vector3>> BGOHolder::GetPositions() const {
  return Each<engine::Vector3>(m_BGOs, [](const BGO& b) {
    engine::GameObject* copy = b.m_BGOInstance.Get();
    // An entry without a copy yields zero to keep the indices aligned.
    return copy ? copy->transform()->position() : engine::Vector3::zero();
  });
}

Kestrix::BaseGame::Nullable<std::vector<engine::Vector3>> BGOHolder::GetRotations() const {
  return Each<engine::Vector3>(m_BGOs, [](const BGO& b) {
    engine::GameObject* copy = b.m_BGOInstance.Get();
    return copy ? copy->transform()->eulerAngles() : engine::Vector3::zero();
  });
}

Kestrix::BaseGame::Nullable<std::vector<std::string>> BGOHolder::GetBundles() const {
  return Each<std::string>(m_BGOs, [](const BGO& b) { return b.m_BGOBundle; });
}

}  // namespace Framework
