/*
 * Takes shared ownership of the caller's action and leaves the other fields at their defaults.
 */
#include "clientsdk/worker/NetAction.h"

namespace Kestrix::ClientSDK {

NetAction::NetAction(std::shared_ptr<Kestrix::BaseGame::BaseAction> action) : Action(std::move(action)) {}

}  // namespace Kestrix::ClientSDK
