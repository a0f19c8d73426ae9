#pragma once
// A configuration that is one list of elements under the item "elements".
// A derived class declares the item in its KX_RECORD body:
//   KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("elements"), elements);
#include <memory>
#include <vector>

#include "foundation/config/GameConfigBase.h"

namespace Kestrix::BaseGame {

template <class T>
class GameConfigWithElement : public GameConfigBase {
 public:
  Nullable<std::vector<std::shared_ptr<T>>> elements = std::vector<std::shared_ptr<T>>{};

  Nullable<std::vector<std::shared_ptr<T>>>& Elements() { return elements; }
  const Nullable<std::vector<std::shared_ptr<T>>>& Elements() const { return elements; }
};

}  // namespace Kestrix::BaseGame
