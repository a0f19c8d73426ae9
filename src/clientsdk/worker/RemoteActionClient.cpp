/*
 * Turns connect and disconnect requests into hook calls, with two flags as the state kept between
 * ticks.
 */
#include "clientsdk/worker/RemoteActionClient.h"

namespace Kestrix::ClientSDK {

void RemoteActionClient::Disconnect(int64_t now) {
  if (isConnected) OnDisconnect(now);
  isConnected = false;
  wantToConnect = false;
}

void RemoteActionClient::Update(int64_t now) {
  if (!isConnected && !wantToConnect) return;
  if (wantToConnect && !isConnected) {
    OnConnect(now);
    // Set only after OnConnect returns, so a throwing OnConnect is tried again at the next tick.
    isConnected = true;
  }
  OnUpdate(now);
}

}  // namespace Kestrix::ClientSDK
