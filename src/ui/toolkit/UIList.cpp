/*
 * Builds items by cloning templates and keeps handles to them in list order. Awake must run before
 * CreateAt is used, because it hides the templates and sets the offset that turns a list index
 * into a child position. Both ways of creating go through Make, then list the item and activate
 * it.
 */
#include "ui/toolkit/UIList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/CloneMap.h"

namespace Lanternfall::UI {

// A copy's items are the copy's own business: it starts with none.
UIList::UIList(const UIList& other)
    : engine::Component(other), content(other.content), itemStyles(other.itemStyles),
      firstSiblingIndex(other.firstSiblingIndex) {}

// The items need no remapping, as a copy has none.
void UIList::RemapReferences(const engine::CloneMap& map) {
  map.Remap(content);
  for (auto& style : itemStyles) map.Remap(style);
}

void UIList::Awake() {
  for (const auto& style : itemStyles)
    if (engine::GameObject* object = style.Get()) object->SetActive(false);
  // Counts template slots, even those whose object is gone: three styles give 4.
  firstSiblingIndex = static_cast<int>(itemStyles.size()) + 1;
}

int UIList::IndexOf(const engine::GameObject* item) const {
  // Without this test a null argument would match the first entry whose object has been destroyed.
  if (!item) return -1;
  for (size_t i = 0; i < objs.size(); ++i)
    if (objs[i].Get() == item) return static_cast<int>(i);
  return -1;
}

engine::GameObject* UIList::GetStyle(int styleIndex) const {
  // Tested before the cast, which would turn -1 into a huge index.
  if (styleIndex < 0) throw std::out_of_range("UIList: no style " + std::to_string(styleIndex));
  return itemStyles.at(static_cast<size_t>(styleIndex)).Get();
}

// Neither lists nor activates the clone; the callers do both, since the template it is cloned from
// is hidden.
engine::GameObject* UIList::Make(int styleIndex) {
  engine::GameObject* style = GetStyle(styleIndex);
  if (!style) throw std::out_of_range("UIList: the style " + std::to_string(styleIndex) + " is gone");
  engine::GameObject* item = engine::Object::Instantiate(style, content.Get(), false);
  return item;
}

engine::GameObject* UIList::Create(int styleIndex) {
  engine::GameObject* item = Make(styleIndex);
  objs.emplace_back(item);
  item->SetActive(true);
  return item;
}

std::vector<engine::GameObject*> UIList::Create(int count, int styleIndex) {
  std::vector<engine::GameObject*> made;
  for (int i = 0; i < count; ++i) made.push_back(Create(styleIndex));
  return made;
}

engine::GameObject* UIList::CreateAt(int index, int styleIndex) {
  if (index < 0) throw std::out_of_range("UIList: no index " + std::to_string(index));
  // An index past the end appends: 9 in a list of three becomes 3.
  index = std::min(index, Count());
  engine::GameObject* item = Make(styleIndex);
  objs.insert(objs.begin() + index, engine::Handle<engine::GameObject>(item));
  item->SetActive(true);
  // With two templates the offset is 3, so index 1 goes to child position 4.
  item->transform()->SetSiblingIndex(index + firstSiblingIndex);
  return item;
}

std::vector<engine::GameObject*> UIList::CreateAt(int index, int count, int styleIndex) {
  std::vector<engine::GameObject*> made;
  for (int i = 0; i < count; ++i) made.push_back(CreateAt(index + i, styleIndex));
  return made;
}

void UIList::Delete(engine::GameObject* item) {
  const int index = IndexOf(item);
  if (index >= 0) DeleteAt(index);
}

void UIList::DeleteAt(int index) {
  if (index < 0) throw std::out_of_range("UIList: no index " + std::to_string(index));
  engine::GameObject* item = objs.at(static_cast<size_t>(index)).Get();
  // The pointer is taken first, because erasing drops the handle it came from.
  objs.erase(objs.begin() + index);
  engine::Object::Destroy(item);
}

void UIList::Clear() {
  for (const auto& item : objs) engine::Object::Destroy(item.Get());
  objs.clear();
}

}  // namespace Lanternfall::UI
