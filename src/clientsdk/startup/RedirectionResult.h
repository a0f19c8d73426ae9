#pragma once
#include <cstdint>
#include <string>

namespace Kestrix::ClientSDK {

// What the redirect query made of the server's answer.
class RedirectionResult {
 public:
  class ExtraParameters {
   public:
    std::string TargetPatchId;
    std::string TargetPatchSignature;
    std::string PatchServerUrl;
    std::string FallbackPatchServerUrl;
    std::string OTAServerUrl;
  };

  const ExtraParameters& Extra() const { return m_Extra; }
  ExtraParameters& Extra() { return m_Extra; }

  // The server to use, when the answer names one.
  std::string GameServerUrl;
  // "Ok", "Disabled", "RequireRedirect", "RedirectMissed" or "Upgrade"; empty
  // for an unknown status or an error.
  std::string ResponseStatus;
  int32_t ErrorCode = 0;
  std::string ErrorMessage;
  // The answer's status number (TargetServerResponseStatus).
  int32_t StatusCode = 0;

 private:
  ExtraParameters m_Extra;
};

}  // namespace Kestrix::ClientSDK
