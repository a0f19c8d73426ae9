/*
 * Holds the latest friend list, which a successful GetFriends replaces and Friends exposes; the
 * connection and update events leave it untouched.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "clientsdk/worker/NetActionCallback.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "foundation/social/FriendDTO.h"

namespace Kestrix::ClientSDK {

// The friend list; attached by nobody in the game.
class FriendActionClient : public RemoteActionClient {
 public:
  explicit FriendActionClient(RemoteServiceActionWorker& worker) : RemoteActionClient(worker) {}

  void GetFriends(NetActionCallback callback);
  // Survives disconnects.
  const std::shared_ptr<Kestrix::BaseGame::FriendDTO>& Friends() const { return friends; }

 protected:
  void OnConnect(int64_t) override {}
  void OnDisconnect(int64_t) override {}
  void OnUpdate(int64_t) override {}

 private:
  // Null until the first successful reply, so users of Friends() must test it.
  std::shared_ptr<Kestrix::BaseGame::FriendDTO> friends;
};

}  // namespace Kestrix::ClientSDK
