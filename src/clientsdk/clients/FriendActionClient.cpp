/*
 * Requests the friend list and stores the reply, with its own handler chained ahead of the
 * caller's so that Friends() is current when the caller's callback runs.
 */
#include "clientsdk/clients/FriendActionClient.h"

#include "clientsdk/clients/ActionClientSupport.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "foundation/social/GetFriends.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

void FriendActionClient::GetFriends(NetActionCallback callback) {
  Master().RunAction(std::make_shared<Kestrix::BaseGame::GetFriends>(),
                     ActionClientSupport::Chain(
                         [this](const NetActionCallbackContext& context) {
                           // On an error the previous list stays; a successful reply of another
                           // type sets it to null.
                           if (context.ErrorCode() == 0)
                             friends = std::dynamic_pointer_cast<FriendDTO>(context.ActionResult());
                         },
                         std::move(callback)));
}

}  // namespace Kestrix::ClientSDK
