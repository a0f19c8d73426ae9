/*
 * Fetches the friend list and caches it; the client's own handler is chained ahead of the
 * caller's, so the caller's callback already finds the new list.
 */
#include "clientsdk/FriendActionClient.h"

#include "clientsdk/ActionClientSupport.h"
#include "clientsdk/NetActionCallbackContext.h"
#include "clientsdk/RemoteServiceActionWorker.h"
#include "foundation/GetFriends.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

void FriendActionClient::GetFriends(NetActionCallback callback) {
  Master().RunAction(std::make_shared<Kestrix::BaseGame::GetFriends>(),
                     ActionClientSupport::Chain(
                         [this](const NetActionCallbackContext& context) {
                           // An error keeps the list fetched before, while a successful reply of
                           // another type sets it to null.
                           if (context.ErrorCode() == 0)
                             friends = std::dynamic_pointer_cast<FriendDTO>(context.ActionResult());
                         },
                         std::move(callback)));
}

}  // namespace Kestrix::ClientSDK
