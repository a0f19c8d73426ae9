#pragma once
#include <string>

#include "foundation/base/OrderedMap.h"

namespace Kestrix::ClientSDK {

// Options of one HTTP request of the action protocol. The defaults are applied
// only where a caller copies them in.
class RemoteServiceNetOptions {
 public:
  static constexpr int DefaultNetworkTimeout = 60;
  static constexpr int DefaultNetworkStatusMonitorAbortTimeout = 2 * DefaultNetworkTimeout;

  int timeout = 0;  // seconds
  int networkStatusMonitorAbortTimeout = 0;  // seconds
  // Carried with the options; the transport does not read it.
  bool ignoreNetWorkError = false;
  bool acceptGzipEncoding = false;
  // Sent in insertion order.
  Kestrix::BaseGame::OrderedMap<std::string, std::string> customHeaders;
};

}  // namespace Kestrix::ClientSDK
