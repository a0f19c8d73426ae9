#pragma once
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The engine's find-by-type lists: for each type asked for, every component of
// the loaded objects that is of that type, in the order a search over the
// objects meets them. A list holds until a component or object comes or goes
// (Invalidate); what can change without that (active flags, destruction under
// way) is checked when the list is read.
class ObjectsByType {
 public:
  struct Match {
    Component* component;
    void* asType;  // the component cast to the type asked for
  };
  using Cast = void* (*)(Component*);

  void Invalidate() { ++version_; }
  // The list for the type, or null when there is none since the last change.
  const std::vector<Match>* Find(std::type_index type) const {
    auto it = lists_.find(type);
    return it != lists_.end() && it->second.version == version_ ? &it->second.matches : nullptr;
  }
  // An empty list for the type, to be filled now.
  std::vector<Match>& Renew(std::type_index type) {
    List& list = lists_[type];
    list.version = version_;
    list.matches.clear();
    return list.matches;
  }
  void Clear() {
    lists_.clear();
    Invalidate();
  }

 private:
  struct List {
    uint64_t version = 0;
    std::vector<Match> matches;
  };
  std::unordered_map<std::type_index, List> lists_;
  uint64_t version_ = 1;
};

}  // namespace engine
