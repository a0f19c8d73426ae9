/*
 * Sorts finished requests into success and failure and calls the matching callback, if there is
 * one. Both kinds of request share one failure path, which logs before it calls the handler.
 * Status lines are parsed separately, with 0 standing for an unusable one.
 */
#include "resources/web/WebRequestHelper.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "engine/text/Format.h"

namespace Vantorel::Kelt::ResourceManagement {

namespace {

void ReportFailure(const std::string& error, int64_t code, const WebRequestErrorHandler& errorHandler) {
  engine::Log::Error(engine::text::Format("NetworkError  ResponseCode : {0}", code));
  if (errorHandler) errorHandler(error, code);
}

}  // namespace

void WebRequestHelper::ProcessResponse(WebRequest& request, const WebRequestProcess& process,
                                       const WebRequestErrorHandler& errorHandler) {
  long code = request.responseCode();
  // Code 0 counts as success because local reads have no response code; a failed request can carry
  // 0 as well, so the network error flag is tested too.
  if (request.isNetworkError() || (code != 0 && code != 200)) {
    ReportFailure(request.error(), code, errorHandler);
  } else if (process) {
    process(request);
  }
}

void WebRequestHelper::ProcessResponse(LegacyWebRequest& request, const LegacyWebRequestProcess& process,
                                       const WebRequestErrorHandler& errorHandler) {
  if (!request.error.empty()) {
    ReportFailure(request.error, 0, errorHandler);
  } else if (process) {
    process(request);
  }
}

// Splits at single spaces and reads the second part: "HTTP/1.1 404 Not Found" gives four parts and
// 404. Two spaces in a row make an empty part, which is then refused as a code.
int64_t WebRequestHelper::ParseResponseCode(std::string_view statusLine) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at = statusLine.find(' '); at != std::string_view::npos; at = statusLine.find(' ', start)) {
    parts.push_back(statusLine.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(statusLine.substr(start));
  if (parts.size() < 3) {
    engine::Log::Error("invalid response status: " + std::string(statusLine));
    return 0;
  }
  int64_t code = 0;
  auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), code);
  // The end check refuses trailing characters: "20x" would otherwise pass as 20.
  if (ec != std::errc() || end != parts[1].data() + parts[1].size() || parts[1].empty()) {
    engine::Log::Error("invalid response code: " + std::string(parts[1]));
    return 0;
  }
  return code;
}

}  // namespace Vantorel::Kelt::ResourceManagement
