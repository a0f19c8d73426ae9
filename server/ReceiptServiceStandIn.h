#pragma once
// The receipt-validation service for local play, served on 127.0.0.1 from a
// thread of its own: the real one cannot be reached from here. Its three
// hosts are three path prefixes ("/list", "/geo", "/dev"), so a caller can
// point each host setting at HostUrl and still tell them apart.
// It lists the store products it is given and takes a receipt of one of them
// that carries an order id and a signature, answering "OK" with one
// transaction id per order (the same order validated again gets the same id,
// so the game server redeems it once).
#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/GuardedHttpServer.h"

namespace LnF::Server {

class ReceiptServiceStandIn {
 public:

  struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  // Called on the service's thread.
  using Handler = std::function<Reply(const httplib::Request&)>;

  explicit ReceiptServiceStandIn(std::vector<std::string> productIds = {});
  ~ReceiptServiceStandIn();
  ReceiptServiceStandIn(const ReceiptServiceStandIn&) = delete;
  ReceiptServiceStandIn& operator=(const ReceiptServiceStandIn&) = delete;

  // Binds a free port; throws std::runtime_error when none can be had.
  void Start();
  // Safe to call twice.
  void Stop();

  int Port() const { return port; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  // The root one host's request paths are appended to ("/list", "/geo" or "/dev").
  std::string HostUrl(const std::string& host) const { return Url(host); }

  // Replace the answers (before Start, or while no request is in flight).
  void SetProductListHandler(Handler handler);
  void SetReceiptHandler(Handler handler);

  // The own answers: the product list, and the validation of a receipt.
  Reply ProductList(const httplib::Request& request) const;
  Reply Validate(const httplib::Request& request);

 private:
  std::vector<std::string> productIds;
  std::string runId;  // keeps transaction ids of different runs apart
  std::mutex mutex;
  std::map<std::string, std::string> transactions;  // order id -> transaction id
  Handler productListHandler;
  Handler receiptHandler;
  // The game server's bounded loop: it also lets a kept-alive connection go
  // at once on Stop, where httplib's own waits out the keep-alive time.
  std::unique_ptr<GuardedHttpServer> server;
  std::thread thread;
  int port = 0;
};

}  // namespace LnF::Server
