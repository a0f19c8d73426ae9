/*
 * Groups pack selections under a type text. The list starts empty but can be null, and so can the
 * entries in it.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/shop/BasePackSelection.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class KestrixShopPromotionPacks : public SerializableDataBase {
 public:
  Nullable<std::string> Type;
  Nullable<std::vector<std::shared_ptr<BasePackSelection>>> Packs =
      std::vector<std::shared_ptr<BasePackSelection>>();
};

}  // namespace Kestrix::BaseGame
