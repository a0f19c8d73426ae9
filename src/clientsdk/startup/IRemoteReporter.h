#pragma once
#include <string>

namespace Kestrix::ClientSDK {

// Where the remote service reports its exceptions (the exception traps).
class IRemoteReporter {
 public:
  virtual ~IRemoteReporter() = default;
  virtual void ReportRemoteServiceException(const std::string& message, const std::string& stackTrace) = 0;
};

}  // namespace Kestrix::ClientSDK
