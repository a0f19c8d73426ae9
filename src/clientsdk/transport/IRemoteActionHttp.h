#pragma once
#include <string>

#include "clientsdk/transport/RemoteActionHttpCallback.h"
#include "clientsdk/worker/RemoteServiceNetOptions.h"

namespace Kestrix::ClientSDK {

// The remote service's transport. Every call ends with exactly one call of its
// callback, on the main thread, also on time-out and abort.
class IRemoteActionHttp {
 public:
  virtual ~IRemoteActionHttp() = default;
  virtual void Get(const std::string& url, const RemoteServiceNetOptions& options,
                   RemoteActionHttpCallback callback) = 0;
  virtual void Post(const std::string& url, const std::string& body, const RemoteServiceNetOptions& options,
                    RemoteActionHttpCallback callback) = 0;
};

}  // namespace Kestrix::ClientSDK
