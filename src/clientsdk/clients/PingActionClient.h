#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "clientsdk/transport/IRemoteActionHttp.h"
#include "clientsdk/worker/RemoteActionClient.h"
#include "clientsdk/worker/RemoteServiceNetOptions.h"

namespace Kestrix::ClientSDK {

// A latency probe posting "{}" to its own URL; attached by nobody in the game.
class PingActionClient : public RemoteActionClient {
 public:
  // Half the round trip, in milliseconds.
  using PingCallback = std::function<void(int64_t latency)>;

  PingActionClient(RemoteServiceActionWorker& worker, std::string url, std::shared_ptr<IRemoteActionHttp> httpClient);

  // A transport failure is only logged; the callback is not called.
  void SendPing(PingCallback callback);

 protected:
  void OnConnect(int64_t) override {}
  void OnDisconnect(int64_t) override {}
  void OnUpdate(int64_t) override {}

 private:
  std::shared_ptr<IRemoteActionHttp> _httpClient;
  std::string _url;
  RemoteServiceNetOptions _httpOptions;
};

}  // namespace Kestrix::ClientSDK
