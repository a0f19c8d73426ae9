#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Lanternfall::UI {

// A list of UI items made from template objects (styles) under a content
// object, in list order. The templates stay hidden and are never destroyed.
// An index or style index outside the lists throws std::out_of_range.
class UIList : public engine::Component {
 public:
  UIList() = default;
  UIList(const UIList& other);

  engine::Handle<engine::Transform> content;
  std::vector<engine::Handle<engine::GameObject>> itemStyles;
  std::vector<engine::Handle<engine::GameObject>> objs;
  // The child position of item 0 for CreateAt: the number of templates + 1.
  int firstSiblingIndex = 0;

  int Count() const { return static_cast<int>(objs.size()); }
  engine::GameObject* operator[](int index) const { return objs.at(static_cast<size_t>(index)).Get(); }
  // -1 when the item is not in the list.
  int IndexOf(const engine::GameObject* item) const;
  engine::GameObject* GetStyle(int styleIndex) const;

  // A new item of the style, last in the list and among the content's children.
  engine::GameObject* Create(int styleIndex);
  std::vector<engine::GameObject*> Create(int count, int styleIndex);
  // A new item at the index (at most Count), at child position index + firstSiblingIndex.
  engine::GameObject* CreateAt(int index, int styleIndex);
  // count items at index, index + 1, ..., in that order.
  std::vector<engine::GameObject*> CreateAt(int index, int count, int styleIndex);

  // Nothing when the item is not in the list.
  void Delete(engine::GameObject* item);
  void DeleteAt(int index);
  void Clear();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;

 private:
  engine::GameObject* Make(int styleIndex);
};

}  // namespace Lanternfall::UI
