#pragma once
#include <memory>

namespace Kestrix::BaseGame {

class BaseHandlerContext;
class ReplayAction;
class SerializableDataBase;

// A pre-handler: applies the action to the context's player data before it is
// sent; its result (a record or null) goes back to the caller of the action.
using ReplayActionPreHandleDelegate = std::shared_ptr<SerializableDataBase> (*)(BaseHandlerContext& context,
                                                                               ReplayAction& action);

}  // namespace Kestrix::BaseGame
