#pragma once
#include <cstdint>

namespace Kestrix::ClientSDK {

class RemoteServiceActionWorker;

// A feature module attached to the remote service: connects after every good
// login answer, is disconnected by every reset, and is updated at every worker
// tick with the device's Unix seconds.
class RemoteActionClient {
 public:
  explicit RemoteActionClient(RemoteServiceActionWorker& worker) : master(worker) {}
  virtual ~RemoteActionClient() = default;
  RemoteActionClient(const RemoteActionClient&) = delete;
  RemoteActionClient& operator=(const RemoteActionClient&) = delete;

  // Connects at the next Update.
  void Connect() { wantToConnect = true; }
  // OnDisconnect only when connected; both flags cleared either way.
  void Disconnect(int64_t now);
  // The connecting tick runs OnConnect and then OnUpdate with the same now.
  void Update(int64_t now);

  bool IsConnected() const { return isConnected; }
  bool WantToConnect() const { return wantToConnect; }

 protected:
  virtual void OnConnect(int64_t now) = 0;
  virtual void OnDisconnect(int64_t now) = 0;
  virtual void OnUpdate(int64_t now) = 0;

  RemoteServiceActionWorker& Master() const { return master; }

  bool isConnected = false;
  bool wantToConnect = false;

 private:
  RemoteServiceActionWorker& master;
};

}  // namespace Kestrix::ClientSDK
