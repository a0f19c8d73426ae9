#pragma once
#include <cstdint>
#include <string_view>

#include "resources/web/LegacyWebRequest.h"
#include "resources/web/WebRequest.h"
#include "resources/web/WebRequestCallbacks.h"

namespace Vantorel::Kelt::ResourceManagement {

// The response check of every fetch of the resource layer.
class WebRequestHelper {
 public:
  // A network error, or a code other than 0 and 200 (other 2xx included), logs
  // "NetworkError  ResponseCode : {0}" and calls errorHandler when given;
  // otherwise process is called when given.
  static void ProcessResponse(WebRequest& request, const WebRequestProcess& process,
                              const WebRequestErrorHandler& errorHandler);
  // A non-empty error text takes the error path with code 0.
  static void ProcessResponse(LegacyWebRequest& request, const LegacyWebRequestProcess& process,
                              const WebRequestErrorHandler& errorHandler);
  static int64_t GetResponseCode(const LegacyWebRequest&) { return 0; }
  // The code of an HTTP status line; 0, logged, when it has no code.
  static int64_t ParseResponseCode(std::string_view statusLine);
};

}  // namespace Vantorel::Kelt::ResourceManagement
