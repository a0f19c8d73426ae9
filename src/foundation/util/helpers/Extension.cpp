/*
 * Works on the engine's object tree: switching, naming paths, searching, changing layers,
 * resetting and destroying. Searches share one process-wide index per root, filled by a recursive
 * walk on the first request and checked through weak handles on later ones; the other helpers keep
 * no state and act on the tree directly.
 */
#include "foundation/util/helpers/Extension.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Framework::Utils {

namespace {

// The names below one root, with a weak handle to that root to tell whether the entry still
// belongs to it.
struct NameIndex {
  engine::Handle<engine::Transform> root;
  // Weak: an indexed object destroyed later must read as absent.
  std::unordered_map<std::string, engine::Handle<engine::Transform>> names;
};

std::unordered_map<const engine::Transform*, NameIndex>& FindAllIndex() {
  static std::unordered_map<const engine::Transform*, NameIndex> index;
  return index;
}

void IndexNames(engine::Transform* t, NameIndex& index) {
  // An existing key is left alone by emplace, so among duplicate names the first one met wins.
  index.names.emplace(t->gameObject()->name(), engine::Handle<engine::Transform>(t));
  for (engine::Transform* child : t->children()) IndexNames(child, index);
}

void SetLayerBelow(engine::Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (engine::Transform* child : t->children()) SetLayerBelow(child, layer);
}

}  // namespace

void Extension::ExtSetActive(engine::GameObject* object, bool active) {
  if (object->activeSelf() != active) object->SetActive(active);
}

std::string Extension::ExtGetFullPathInHierarchy(const engine::Transform* transform) {
  std::vector<const engine::Transform*> chain;
  for (const engine::Transform* t = transform; t; t = t->parent()) chain.push_back(t);
  std::string path;
  // The chain runs from the object up to the root, so it is read backwards. The test comes before
  // the decrement, which lets the unsigned index stop after 0.
  for (size_t i = chain.size(); i-- > 0;) {
    path += chain[i]->gameObject()->name();
    if (i > 0) path += '/';
  }
  return path;
}

void Extension::ExtDeleteChild(engine::Transform* transform) {
  // Destruction is deferred, so the list of children stays as it is meanwhile.
  for (engine::Transform* child : std::vector<engine::Transform*>(transform->children()))
    engine::Object::Destroy(child->gameObject());
}

engine::Transform* Extension::ExtFindAll(engine::Transform* root, const std::string& name) {
  auto& cache = FindAllIndex();
  auto it = cache.find(root);
  // A cached root that is gone cannot be this one, even at the same address.
  if (it != cache.end() && it->second.root.Get() != root) {
    cache.erase(it);
    it = cache.end();
  }
  if (it == cache.end()) {
    NameIndex index;
    index.root = root;
    IndexNames(root, index);
    it = cache.emplace(root, std::move(index)).first;
  }
  auto found = it->second.names.find(name);
  // A known name whose object is gone also gives null, through its handle; the index is not
  // rebuilt for it.
  return found == it->second.names.end() ? nullptr : found->second.Get();
}

void Extension::ExtSetLayerAll(engine::Transform* transform, int layer) { SetLayerBelow(transform, layer); }

void Extension::ExtResetTransform(engine::Transform* transform) {
  transform->SetLocalPosition(engine::Vector3::zero());
  transform->SetLocalRotation(engine::Quaternion::identity());
  transform->SetLocalScale(engine::Vector3::one());
}

void Extension::ExtDestroy(engine::GameObject* object) {
  // Destruction waits for the end of the frame; detaching first takes the object out of its
  // parent's children at once.
  object->transform()->SetParent(nullptr);
  engine::Object::Destroy(object);
}

}  // namespace Framework::Utils
