#pragma once
#include <memory>

namespace Kestrix::BaseGame {

class BaseHandlerContext;
class ReplayAction;
class SerializableDataBase;

// A post-handler: runs with the server's answer to the action.
using ReplayActionPostHandleDelegate = void (*)(BaseHandlerContext& context, ReplayAction& action,
                                                const std::shared_ptr<SerializableDataBase>& serverResponse);

}  // namespace Kestrix::BaseGame
