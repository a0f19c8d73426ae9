#pragma once
// A list configuration whose elements are also found by key. A derived class
// declares, besides the "elements" item:
//   KX_CONFIG_CACHE(Kestrix::BaseGame::GameConfigCacheAttribute("elements"), elementDict);
#include <memory>
#include <string>

#include "foundation/config/GameConfigWithElement.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

template <class T>
class GameConfigWithKeyElement : public GameConfigWithElement<T> {
 public:
  Nullable<OrderedMap<std::string, std::shared_ptr<T>>> elementDict = OrderedMap<std::string, std::shared_ptr<T>>{};

  // Null when no element has the key.
  std::shared_ptr<T> GetElement(const std::string& key) const {
    if (!elementDict) return nullptr;
    const std::shared_ptr<T>* found = elementDict->Find(key);
    return found ? *found : nullptr;
  }
};

}  // namespace Kestrix::BaseGame
