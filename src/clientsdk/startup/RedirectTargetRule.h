#pragma once
#include <string_view>

namespace Kestrix::ClientSDK {

// Which server a redirect answer may send the client to. The answer decides
// where logins and player data go, so a plain-text target is taken only on
// this machine: an https URL with a host, or an http URL to a loopback address
// (localhost, 127.0.0.0/8, ::1).
class RedirectTargetRule {
 public:
  static bool IsAccepted(std::string_view url);
};

}  // namespace Kestrix::ClientSDK
