#include "foundation/util/singletons/PatternSingleton.h"

#include <algorithm>

namespace Lanternfall::Pattern {

namespace {

std::vector<Singleton<>*>& List() {
  // Left to the end of the process, so singletons destroyed at exit still find it.
  static auto* list = new std::vector<Singleton<>*>();
  return *list;
}

}  // namespace

Singleton<void>::Singleton() { List().push_back(this); }

Singleton<void>::~Singleton() {
  auto& list = List();
  // A destroyed object must not stay behind as a dangling entry.
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
}

const std::vector<Singleton<>*>& Singleton<void>::Singletons() { return List(); }

void Singleton<void>::ClearAllSingletons() { List().clear(); }

}  // namespace Lanternfall::Pattern
