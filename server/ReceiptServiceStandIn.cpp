#include "server/ReceiptServiceStandIn.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"
#include "server/ServerIds.h"

namespace LnF::Server {

namespace {

constexpr size_t kMaxBodyBytes = 64 * 1024;
// A game and a test or two ask it; one worker per connection.
constexpr size_t kMaxConnections = 16;

std::string Text(const engine::json::JsonValue& object, std::string_view key) {
  const engine::json::JsonValue* value = object.Find(key);
  return value && value->IsString() ? value->AsString().str() : std::string();
}

ReceiptServiceStandIn::Reply Rejected(const std::string& error) {
  engine::json::JsonValue answer = engine::json::JsonValue::MakeObject();
  answer.Set("code_str", "INVALID_RECEIPT");
  answer.Set("error", error);
  return {200, answer.ToString(), {}};
}

}  // namespace

ReceiptServiceStandIn::ReceiptServiceStandIn(std::vector<std::string> ids)
    : productIds(std::move(ids)), runId(ServerIds::NewGuid().substr(0, 8)) {
  productListHandler = [this](const httplib::Request& request) { return ProductList(request); };
  receiptHandler = [this](const httplib::Request& request) { return Validate(request); };
}

ReceiptServiceStandIn::~ReceiptServiceStandIn() { Stop(); }

void ReceiptServiceStandIn::SetProductListHandler(Handler handler) { productListHandler = std::move(handler); }
void ReceiptServiceStandIn::SetReceiptHandler(Handler handler) { receiptHandler = std::move(handler); }

ReceiptServiceStandIn::Reply ReceiptServiceStandIn::ProductList(const httplib::Request&) const {
  engine::json::JsonValue list = engine::json::JsonValue::MakeArray();
  for (const auto& id : productIds) {
    engine::json::JsonValue product = engine::json::JsonValue::MakeObject();
    product.Set("id", id);
    product.Set("type", "consumable");
    list.Append(std::move(product));
  }
  return {200, list.ToString(), {}};
}

ReceiptServiceStandIn::Reply ReceiptServiceStandIn::Validate(const httplib::Request& request) {
  const std::string receipt = request.get_param_value("receipt");
  engine::json::JsonValue purchase;
  try {
    purchase = engine::json::JsonValue::Parse(receipt);
  } catch (const std::exception&) {
    return Rejected("the receipt is no JSON object");
  }
  if (!purchase.IsObject()) return Rejected("the receipt is no JSON object");
  const std::string orderId = Text(purchase, "orderId");
  const std::string productId = Text(purchase, "productId");
  if (orderId.empty()) return Rejected("the receipt has no order id");
  if (request.get_param_value("signature").empty()) return Rejected("the receipt is not signed");
  if (std::find(productIds.begin(), productIds.end(), productId) == productIds.end())
    return Rejected("no such product: " + productId);

  std::string transaction;
  {
    std::lock_guard lock(mutex);
    auto [it, added] = transactions.try_emplace(orderId, "LOCAL-" + runId + "-" + std::to_string(transactions.size() + 1));
    transaction = it->second;
  }
  engine::json::JsonValue answer = engine::json::JsonValue::MakeObject();
  answer.Set("code_str", "OK");
  answer.Set("id", orderId);
  answer.Set("quantity", "1");
  answer.Set("transaction_id", transaction);
  answer.Set("purchase_data", receipt);
  return {200, answer.ToString(), {{"vantorel-transaction-id", transaction}}};
}

void ReceiptServiceStandIn::Start() {
  if (server) throw std::logic_error("the receipt service is running already");
  HttpLimits limits;
  limits.maxBodyBytes = kMaxBodyBytes;
  limits.maxConnections = kMaxConnections;
  auto s = std::make_unique<GuardedHttpServer>(limits);
  auto answer = [](const Handler& handler, const httplib::Request& request, httplib::Response& response) {
    Reply reply = handler ? handler(request) : Reply{404, "", {}};
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, "text/html");
  };
  const std::string hosts = "/(list|geo|dev)";
  s->Get(hosts + R"(/store/v2/packs\.php)", [this, answer](const httplib::Request& request, httplib::Response& response) {
    answer(productListHandler, request, response);
  });
  s->Post(hosts + "/partners/google/", [this, answer](const httplib::Request& request, httplib::Response& response) {
    answer(receiptHandler, request, response);
  });
  port = s->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("the receipt service cannot listen on 127.0.0.1");
  GuardedHttpServer* raw = s.get();
  thread = std::thread([raw] { raw->listen_after_bind(); });
  // stop() does nothing before the loop runs.
  for (int i = 0; i < 2000 && !raw->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server = std::move(s);
  engine::Log::Info("[ReceiptService] listening on " + Url(""));
}

void ReceiptServiceStandIn::Stop() {
  if (!server) return;
  server->BeginStop();
  server->stop();
  if (thread.joinable()) thread.join();
  server.reset();
}

std::string ReceiptServiceStandIn::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace LnF::Server
