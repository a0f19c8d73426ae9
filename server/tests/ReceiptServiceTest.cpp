// Local play's receipt-validation service, asked over loopback by cpp-httplib's
// own client: the product list on each host, and which receipts it takes.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <set>
#include <string>

#include "engine/json/JsonValue.h"
#include "server/ReceiptServiceStandIn.h"

using engine::json::JsonValue;
using LnF::Server::ReceiptServiceStandIn;

namespace {

// A receipt as the store writes it (the purchase's original JSON).
std::string Receipt(const std::string& orderId, const std::string& productId) {
  JsonValue receipt = JsonValue::MakeObject();
  if (!orderId.empty()) receipt.Set("orderId", orderId);
  receipt.Set("productId", productId);
  receipt.Set("purchaseToken", "token-" + orderId);
  return receipt.ToString();
}

struct Answer {
  int status = 0;
  JsonValue body;
  std::string transactionHeader;
};

class ReceiptServiceTest : public ::testing::Test {
 public:
  ReceiptServiceTest() { service.Start(); }

  Answer Post(const std::string& receipt, const std::string& signature = "sig-1", const std::string& host = "/geo") {
    httplib::Client client("127.0.0.1", Port());
    httplib::Params form = {{"action", "transaction"}, {"receipt", receipt}, {"signature", signature}};
    auto result = client.Post(host + "/partners/google/", form);
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.body = JsonValue::Parse(result->body);
    answer.transactionHeader = result->get_header_value("vantorel-transaction-id");
    return answer;
  }
  int Port() const { return service.Port(); }

  ReceiptServiceStandIn service{{"lnf.energy100", "lnf.energy300"}};
};

std::string Text(const JsonValue& object, const char* key) {
  const JsonValue* value = object.IsObject() ? object.Find(key) : nullptr;
  return value && value->IsString() ? value->AsString().str() : "<none>";
}

}  // namespace

TEST_F(ReceiptServiceTest, EachHostListsTheProductsAsConsumables) {
  httplib::Client client("127.0.0.1", Port());
  for (const char* host : {"/list", "/geo", "/dev"}) {
    SCOPED_TRACE(host);
    auto result = client.Get(std::string(host) + "/store/v2/packs.php?product=lnf&portal=google");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    JsonValue list = JsonValue::Parse(result->body);
    ASSERT_TRUE(list.IsArray());
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(Text(list.Items()[0], "id"), "lnf.energy100");
    EXPECT_EQ(Text(list.Items()[1], "id"), "lnf.energy300");
    EXPECT_EQ(Text(list.Items()[1], "type"), "consumable");
  }
  EXPECT_EQ(client.Get("/store/v2/packs.php")->status, 404) << "only below a host";
}

TEST_F(ReceiptServiceTest, AStoreReceiptOfAListedProductIsValidatedOnce) {
  Answer first = Post(Receipt("GPA.1", "lnf.energy100"));
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(Text(first.body, "code_str"), "OK");
  EXPECT_EQ(Text(first.body, "id"), "GPA.1");
  EXPECT_EQ(Text(first.body, "quantity"), "1");
  const std::string transaction = Text(first.body, "transaction_id");
  EXPECT_EQ(first.transactionHeader, transaction);

  // The same order again (a retry after a lost answer) keeps its transaction,
  // so the game server redeems it only once; another order gets its own.
  EXPECT_EQ(Text(Post(Receipt("GPA.1", "lnf.energy100"), "sig-1", "/dev").body, "transaction_id"), transaction);
  const std::string second = Text(Post(Receipt("GPA.2", "lnf.energy300")).body, "transaction_id");
  EXPECT_NE(second, transaction);

  // A later run's store counts its orders from 1 again: its transactions must
  // not collide with the ones the server redeemed before.
  ReceiptServiceStandIn later({"lnf.energy100"});
  later.Start();
  httplib::Client client("127.0.0.1", later.Port());
  auto result = client.Post("/geo/partners/google/", httplib::Params{{"receipt", Receipt("GPA.1", "lnf.energy100")},
                                                                     {"signature", "sig-1"}});
  ASSERT_TRUE(result);
  EXPECT_NE(Text(JsonValue::Parse(result->body), "transaction_id"), transaction);
}

TEST_F(ReceiptServiceTest, AReceiptItCannotTakeIsRejectedWithAnError) {
  struct Case {
    const char* name;
    std::string receipt;
    std::string signature;
  } cases[] = {
      {"no JSON", "GPA.1", "sig"},
      {"a JSON list", "[1]", "sig"},
      {"no order id", Receipt("", "lnf.energy100"), "sig"},
      {"no signature", Receipt("GPA.3", "lnf.energy100"), ""},
      {"a product it does not list", Receipt("GPA.4", "lnf.ghost"), "sig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer = Post(c.receipt, c.signature);
    ASSERT_EQ(answer.status, 200);
    EXPECT_NE(Text(answer.body, "code_str"), "OK");
    EXPECT_NE(Text(answer.body, "error"), "<none>");
    EXPECT_EQ(Text(answer.body, "transaction_id"), "<none>");
    EXPECT_TRUE(answer.transactionHeader.empty());
  }
}

TEST(ReceiptServiceStopTest, StopsTwiceAndRefusesAfterwards) {
  ReceiptServiceStandIn service({"a"});
  service.Start();
  const int port = service.Port();
  service.Stop();
  service.Stop();
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  EXPECT_FALSE(client.Get("/list/store/v2/packs.php"));
}

TEST(ReceiptServiceStopTest, AConnectionKeptAliveDoesNotHoldUpTheStop) {
  // The game's HTTP client keeps its connection open after an answer; the
  // game's shut-down must not wait out the keep-alive time (5 s) for it.
  ReceiptServiceStandIn service({"a"});
  service.Start();
  httplib::Client client("127.0.0.1", service.Port());
  client.set_keep_alive(true);
  for (int i = 0; i < 2; ++i) {
    auto result = client.Get("/list/store/v2/packs.php");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
  }
  const auto start = std::chrono::steady_clock::now();
  service.Stop();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
  EXPECT_FALSE(client.Get("/list/store/v2/packs.php"));
}
