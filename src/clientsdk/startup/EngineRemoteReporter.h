#pragma once
#include <string>

#include "clientsdk/startup/IRemoteReporter.h"
#include "clientsdk/startup/PendrixClient.h"
#include "engine/core/Handle.h"

namespace Kestrix::ClientSDK {

// Hands the exceptions the remote service catches to the exception-trap
// reporter found when it was made; without one it does nothing.
class EngineRemoteReporter : public IRemoteReporter {
 public:
  EngineRemoteReporter();
  void ReportRemoteServiceException(const std::string& message, const std::string& stackTrace) override;

 private:
  // Weak: a reporter destroyed later reads as none instead of dangling.
  engine::Handle<PendrixClient> pendrixClient;
};

}  // namespace Kestrix::ClientSDK
