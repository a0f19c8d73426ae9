#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "foundation/records/SerializableDataBase.h"

namespace engine {
class GameObject;
}

namespace Framework {

// Lays out a location's background objects for the editing tools: each entry
// keeps its template, its placed copy, its placement and its bundle.
class BGOHolder : public engine::Component {
 public:
  struct BGO {
    engine::Handle<engine::GameObject> m_BGOTemplate;
    engine::Handle<engine::GameObject> m_BGOInstance;
    engine::Vector3 m_BGOPosition;
    engine::Vector3 m_BGORotation;  // Euler degrees
    std::string m_BGOBundle;
  };
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  BGOHolder() = default;
  BGOHolder(const BGOHolder& other) : engine::Component(other) {}

  // Places a copy of the template at the world placement under the holder.
  void AddBGO(engine::GameObject* bgoTemplate, engine::Vector3 position, engine::Vector3 rotation,
              const std::string& bundle);
  // Replaces the entry's copy; nothing for an entry without a template.
  void CreateInstance(BGO& bgo);
  // Out-of-range indices change nothing.
  void RemoveBGO(int index);
  // Forgets the entries; their copies stay.
  void Clear();

  // None when there are no entries.
  Nullable<std::vector<engine::GameObject*>> GetTemplates() const;
  Nullable<std::vector<engine::Vector3>> GetPositions() const;
  Nullable<std::vector<engine::Vector3>> GetRotations() const;
  Nullable<std::vector<std::string>> GetBundles() const;

  Nullable<std::vector<BGO>> m_BGOs;
};

}  // namespace Framework
