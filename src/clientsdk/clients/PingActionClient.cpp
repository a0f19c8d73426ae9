/*
 * Measures latency by timing one HTTP post on the worker's stopwatch. The constructor fixes the
 * URL and the network options, and SendPing uses them for each probe, outside the worker's action
 * queue.
 */
#include "clientsdk/clients/PingActionClient.h"

#include <stdexcept>

#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using namespace Kestrix::BaseGame;

PingActionClient::PingActionClient(RemoteServiceActionWorker& worker, std::string url,
                                   std::shared_ptr<IRemoteActionHttp> httpClient)
    : RemoteActionClient(worker), _httpClient(std::move(httpClient)), _url(std::move(url)) {
  // Checked here so that SendPing can use the transport without a test of its own.
  if (!_httpClient) throw std::invalid_argument("PingActionClient needs an HTTP transport");
  _httpOptions.timeout = RemoteServiceNetOptions::DefaultNetworkTimeout;
  _httpOptions.networkStatusMonitorAbortTimeout = RemoteServiceNetOptions::DefaultNetworkStatusMonitorAbortTimeout;
  _httpOptions.ignoreNetWorkError = true;
  _httpOptions.acceptGzipEncoding = false;
}

void PingActionClient::SendPing(PingCallback callback) {
  RemoteServiceActionWorker& worker = Master();
  int64_t started = worker.StopwatchMilliseconds();
  _httpClient->Post(_url, "{}", _httpOptions,
                    [&worker, started, callback = std::move(callback)](
                        int status, const Nullable<std::string>& error, const Nullable<std::string>&) {
                      int64_t elapsed = worker.StopwatchMilliseconds() - started;
                      // Status 0 with no error text counts as success.
                      if (status != 0 || (error && !error->empty())) {
                        ShareLog::Instance().Error("caught error in ping response, status: " + std::to_string(status) +
                                                   ", error: " + error.value_or(std::string()));
                        return;
                      }
                      // Integer division rounds down: a round trip of 81 ms is reported as 40.
                      if (callback) callback(elapsed / 2);
                    });
}

}  // namespace Kestrix::ClientSDK
