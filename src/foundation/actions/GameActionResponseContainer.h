#pragma once
#include <memory>
#include <vector>

#include "foundation/actions/ActionResponse.h"

namespace Kestrix::BaseGame {

// The i-th response answers the i-th action of the batch.
class GameActionResponseContainer : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<ActionResponse>>> Responses =
      std::vector<std::shared_ptr<ActionResponse>>();
};

}  // namespace Kestrix::BaseGame
