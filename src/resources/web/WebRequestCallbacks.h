#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

class LegacyWebRequest;
class WebRequest;

// Failure of a web request: the client's error text and the response code.
using WebRequestErrorHandler = std::function<void(const std::string& error, int64_t responseCode)>;
using WebRequestProcess = std::function<void(WebRequest& request)>;
using LegacyWebRequestProcess = std::function<void(LegacyWebRequest& request)>;

}  // namespace Vantorel::Kelt::ResourceManagement
