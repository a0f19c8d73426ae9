#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/tests/HttpTestServer.h"
#include "engine/tests/TestSupport.h"
#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/purchase/GameConstants.h"
#include "platform/purchase/StoreProduct.h"
#include "platform/purchase/TessaroHelper.h"
#include "platform/purchase/TessaroSettings.h"
#include "platform/tests/TessaroServiceStandIn.h"

namespace {

using namespace Lanternfall::Platform;
using Response = TessaroHelper::TessaroReceipValidationResponse;
using engine::LogLevel;
using Kestrix::BaseGame::Nullable;
using Lanternfall::Platform::test::Seen;
using Lanternfall::Platform::test::TessaroServiceStandIn;

// A 2048-bit RSA public key as the store lists it: Base64 of the DER record, both from OpenSSL.
std::string StorePublicKey() {
  // Generated once per process: the receipt test compares the sent field with a later call of this
  // function, and a new key for each call would make the two differ.
  static const std::string key = [] {
    EVP_PKEY* pkey = EVP_RSA_gen(2048);
    unsigned char* der = nullptr;
    // With a null output pointer i2d_PUBKEY allocates the buffer itself and returns its length,
    // hence the OPENSSL_free below.
    int length = i2d_PUBKEY(pkey, &der);
    // Base64 needs four characters for each started group of three bytes, plus one byte for the
    // terminating NUL that EVP_EncodeBlock writes. For 294 bytes that is 4 * 98 + 1 = 393.
    std::string base64(4 * ((length + 2) / 3) + 1, '\0');
    // The returned length leaves the NUL out, so the resize drops the spare byte.
    base64.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), der, length));
    OPENSSL_free(der);
    EVP_PKEY_free(pkey);
    return base64;
  }();
  return key;
}

// Members are built before the constructor body, so the service already listens and is installed
// in TessaroHelper when the key is set. Each test gets its own service with an empty request list.
class TessaroHelperTest : public ::testing::Test {
 public:
  TessaroHelperTest() {
    // Static state that the receipt form's publickey field is checked against.
    GameConstants::Instance().SetGoogleStorePublicKey(StorePublicKey());
    // Reset before and after a test, so that a device id or a forced failure set in one does not
    // reach the next.
    VantServicesKitStandIn::Reset();
  }
  ~TessaroHelperTest() override { VantServicesKitStandIn::Reset(); }

  std::vector<Seen> Requests() { return service.Requests(); }
  bool RunUntil(const std::function<bool()>& done) { return service.RunUntil(engine, done); }

  // Turns the callback into a return value by running frames until the answer is there. After a
  // timeout the expectation has failed already, and the placeholder text lets the caller's own
  // checks run on without reading an empty optional.
  std::string ProductList(const Nullable<std::string>& portal, const Nullable<std::string>& language,
                          const Nullable<std::string>& currency) {
    std::optional<std::string> answer;
    TessaroHelper::GetTessaroProduct([&](const std::string& json) { answer = json; }, portal, language, currency);
    EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }));
    return answer.value_or("<no answer>");
  }

  // Builds a new object with the same content on each call, so a test can compare against a fresh
  // one. The signature and the JSON hold +, /, =, & and spaces on purpose: unescaped, a + would be
  // decoded as a space and the & in the token would split the receipt field in two.
  std::shared_ptr<StorePurchase> Purchase() {
    auto purchase = std::make_shared<StorePurchase>();
    purchase->sku = "gold";
    purchase->signature = "c2lnbmF0dXJl+/==";
    purchase->originalJson = R"({"orderId":"GPA.1","productId":"gold","purchaseToken":"tok&en=1 2"})";
    return purchase;
  }
  // The euro sign takes several bytes in UTF-8, so the price shows that the form encoding works on
  // bytes and not just on ASCII.
  std::shared_ptr<StoreProduct> Product() {
    auto product = std::make_shared<StoreProduct>();
    product->id = "gold";
    product->type = "consumable";
    product->formattedPrice = "0,99 €";
    return product;
  }

  // Sends the game's receipt and waits for the one answer.
  std::shared_ptr<Response> Receipt(const Nullable<std::string>& profileId = std::nullopt) {
    // Stays null if no answer comes, which callers can tell from a failed validation: that one
    // arrives as a response with its error set.
    std::shared_ptr<Response> response;
    int answers = 0;
    auto purchase = Purchase();
    auto product = Product();
    TessaroHelper::SendReceiptToTessaroWithPollexProfileId(
        [&](std::shared_ptr<Response> r, std::shared_ptr<StorePurchase> p, std::shared_ptr<StoreProduct> q) {
          // Compares pointers, so the callback must hand back the very objects that were sent, not
          // equal copies.
          EXPECT_EQ(p, purchase);
          EXPECT_EQ(q, product);
          response = r;
          ++answers;
        },
        purchase, product, profileId);
    EXPECT_TRUE(RunUntil([&] { return answers > 0; }));
    // A counter rather than a flag, so that a second callback within the same frame is noticed.
    EXPECT_EQ(answers, 1);
    return response;
  }

  // Declared before the service and therefore destroyed after it: the transport and server are
  // shut down while the engine still exists.
  engine::Engine engine;
  TessaroServiceStandIn service;
};

// --- product list ---

struct ProductListCase {
  const char* name;
  Nullable<std::string> portal;
  Nullable<std::string> language;
  Nullable<std::string> currency;
  bool development;
  const char* url;  // below the loopback root
  // Whether the "not found" error is expected. The fallback to Google alone does not decide it: a
  // null portal falls back silently, a name that is not listed falls back with the error.
  bool portalError;
  // The portal the service decodes from the query, which differs from the one passed in when the
  // helper falls back.
  const char* sentPortal;
};

// Portal names match by exact case: "google" is treated like "Steam", logged as not found and
// replaced by "Google". Language and currency are appended in that order and left out when not
// given; an empty language counts as not given. The development flag changes the host and leaves
// the query alone.
TEST_F(TessaroHelperTest, ProductListAsksTheRightHostPortalLanguageAndCurrency) {
  const ProductListCase cases[] = {
      {"no portal", std::nullopt, std::nullopt, std::nullopt, false, "/list/store/v2/packs.php?product=792&portal=Google",
       false, "Google"},
      {"listed portal", "Amazon", std::nullopt, std::nullopt, false,
       "/list/store/v2/packs.php?product=792&portal=Amazon", false, "Amazon"},
      {"portal in another case", "google", std::nullopt, std::nullopt, false,
       "/list/store/v2/packs.php?product=792&portal=Google", true, "Google"},
      {"unknown portal", "Steam", std::nullopt, std::nullopt, false,
       "/list/store/v2/packs.php?product=792&portal=Google", true, "Google"},
      {"language only", "SKT", "fr", std::nullopt, false,
       "/list/store/v2/packs.php?product=792&portal=SKT&language=fr", false, "SKT"},
      {"currency only", "All", std::nullopt, "EUR", false,
       "/list/store/v2/packs.php?product=792&portal=All&currency=EUR", false, "All"},
      {"both", "Samsung", "de", "EUR", false,
       "/list/store/v2/packs.php?product=792&portal=Samsung&language=de&currency=EUR", false, "Samsung"},
      {"empty language is none", std::nullopt, "", std::nullopt, false,
       "/list/store/v2/packs.php?product=792&portal=Google", false, "Google"},
      {"development host", std::nullopt, "en", std::nullopt, true,
       "/dev/store/v2/packs.php?product=792&portal=Google&language=en", false, "Google"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A static flag, so each case sets it, including those that need it off.
    TessaroHelper::SetIsDevelopment(c.development);
    service.productList.body = R"([{"id":"gold","type":"consumable"}])";
    // A new capture for each case, so that a line logged by an earlier case cannot satisfy this
    // one.
    engine::test::LogCapture log;
    // The service keeps its list across the cases, so the check below is on growth by exactly one.
    size_t before = Requests().size();
    EXPECT_EQ(ProductList(c.portal, c.language, c.currency), service.productList.body);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GetTessaroProduct:" + service.Url(c.url)));
    EXPECT_EQ(log.Contains(LogLevel::Error, "Error : portal " + c.portal.value_or("") + " not found"), c.portalError);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const Seen& request = requests.back();
    EXPECT_EQ(request.method, "GET");
    // cpp-httplib's query parser is the oracle of what the service reads.
    EXPECT_EQ(request.params.find("portal")->second, c.sentPortal);
    // Counting the parameter tells a language left out from one sent with an empty value.
    EXPECT_EQ(request.params.count("language"), c.language && !c.language->empty() ? 1u : 0u);
  }
}

// The callback's text goes straight into the record parser, as a caller would do it. The second
// record has no title, which must not cost it its place in the list.
TEST_F(TessaroHelperTest, ProductListAnswerFeedsTheProductRecords) {
  service.productList.body = R"([{"id":"gold","type":"consumable","title":"Gold"},{"id":"vip","type":"subscription"}])";
  auto products = StoreProduct::FromTessaroJson(ProductList(std::nullopt, std::nullopt, std::nullopt));
  ASSERT_TRUE(products);
  ASSERT_EQ(products->size(), 2u);
  EXPECT_EQ((*products)[0]->title, "Gold");
  EXPECT_EQ((*products)[1]->Type(), "subscription");
}

// A failure comes through the same callback as a product list, as text starting with "Error : ".
// The caller can tell the two apart because the record parser refuses that text.
TEST_F(TessaroHelperTest, ProductListFailureReachesTheCallerAsErrorText) {
  struct Case {
    const char* name;
    // Changes are not undone between cases, so the order matters: the status stays 500, then the
    // host is replaced, then the transport is removed. Each step fails earlier on the way to the
    // service than the one before.
    std::function<void()> arrange;
    const char* startsWith;
  };
  engine::net::test::RefusingPort refusing;
  const Case cases[] = {
      {"server error", [this] { service.productList.status = 500; }, "Error : "},
      {"no service", [&] {
         // Development is off here, so the product list uses productListHost and the other hosts
         // can stay unset.
         TessaroSettings settings;
         settings.productListHost = refusing.Root();
         TessaroSettings::SetCurrent(settings);
       }, "Error : "},
      {"no transport", [] { TessaroHelper::SetHttpClient(nullptr); }, "Error : No HTTP client is set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    std::string answer = ProductList(std::nullopt, std::nullopt, std::nullopt);
    // rfind with position 0 can match at the start only, which makes it a prefix test; text found
    // further on would give npos.
    EXPECT_EQ(answer.rfind(c.startsWith, 0), 0u) << answer;
    EXPECT_FALSE(StoreProduct::FromTessaroJson(answer));
  }
}

// The helper does not look into the body of a successful answer; judging whether it is a product
// list is left to the record parser.
TEST_F(TessaroHelperTest, ProductListBodyOfAFinishedRequestPassesUnchanged) {
  service.productList.body = "not a product list";
  EXPECT_EQ(ProductList(std::nullopt, std::nullopt, std::nullopt), "not a product list");
}

// --- receipt form ---

// The names of a form body in the order sent.
std::vector<std::string> FieldNames(const std::string& body) {
  // Works on the raw body because the decoded parameters are keyed by name and do not keep the
  // order sent. For "a=1&b=2" the first round takes "a" and moves to 4, the second takes "b" and
  // moves to 8, past the size of 7.
  std::vector<std::string> names;
  size_t at = 0;
  // The <= gives one more round at the very end, so a trailing & or an empty body yields an empty
  // name and fails the comparison instead of passing unseen.
  while (at <= body.size()) {
    size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    names.push_back(body.substr(at, body.find('=', at) - at));
    at = end + 1;
  }
  return names;
}

// Order is checked on the raw body and values on the decoded form. Without a profile id the
// deviceid field is still sent, with an empty value.
TEST_F(TessaroHelperTest, ReceiptFormCarriesTheFieldsInOrder) {
  struct Case {
    const char* name;
    Nullable<std::string> profileId;
    const char* deviceId;
  };
  const Case cases[] = {
      {"services profile", "profile-7", "profile-7"},
      {"no session yet", std::nullopt, ""},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Receipt(c.profileId);
    // A copy, because Requests() returns a temporary vector and a reference into it would dangle.
    const Seen request = Requests().back();
    EXPECT_EQ(request.method, "POST");
    // The /geo prefix shows that receipts use the geo-routed host, not the product list's.
    EXPECT_EQ(request.path, "/geo/partners/google/");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(FieldNames(request.body),
              (std::vector<std::string>{"action", "deviceid", "price", "publickey", "signature", "receipt"}));
    // cpp-httplib's form decoder is the oracle of the encoding.
    auto field = [&](const char* name) {
      auto it = request.params.find(name);
      // The marker keeps a missing field apart from an empty one, which the case without a session
      // expects for deviceid.
      return it == request.params.end() ? std::string("<missing>") : it->second;
    };
    EXPECT_EQ(field("action"), "transaction");
    EXPECT_EQ(field("deviceid"), c.deviceId);
    EXPECT_EQ(field("price"), "0,99 €");
    EXPECT_EQ(field("publickey"), StorePublicKey());
    EXPECT_EQ(field("signature"), Purchase()->signature);
    EXPECT_EQ(field("receipt"), Purchase()->originalJson);
  }
}

// This entry point takes no profile id and gets the device id from the services kit. The
// development flag redirects receipts as well: the same path, now below /dev.
TEST_F(TessaroHelperTest, TestPanelReceiptSendsTheLibraryDeviceIdToTheDevelopmentHost) {
  VantServicesKitStandIn::SetDeviceId("device-123");
  TessaroHelper::SetIsDevelopment(true);

  std::shared_ptr<Response> response;
  TessaroHelper::SendReceiptToTessaro([&](auto r, auto, auto) { response = r; }, Purchase(), Product());
  ASSERT_TRUE(RunUntil([&] { return response != nullptr; }));
  EXPECT_EQ(response->code_str, "OK");
  const Seen request = Requests().back();
  EXPECT_EQ(request.path, "/dev/partners/google/");
  EXPECT_EQ(request.params.find("deviceid")->second, "device-123");
}

// When the device id cannot be had, the helper still calls back, with an error, and sends nothing.
// A caller waiting for the callback is therefore not left hanging.
TEST_F(TessaroHelperTest, TestPanelReceiptWithoutDeviceIdIsNotValidated) {
  VantServicesKitStandIn::FailEntry("getDeviceId");
  std::shared_ptr<Response> response;
  TessaroHelper::SendReceiptToTessaro([&](auto r, auto, auto) { response = r; }, Purchase(), Product());
  ASSERT_TRUE(RunUntil([&] { return response != nullptr; }));
  EXPECT_TRUE(response->error);
  EXPECT_NE(response->code_str, "OK");
  EXPECT_TRUE(Requests().empty());
}

// --- receipt answer ---

struct AnswerCase {
  // Status, body and headers are what the service replies; the members from error on are what the
  // response must hold, where nullopt means the field must be null.
  const char* name;
  int status;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool error;
  // The text in front of the first opening brace, or the whole body if there is none. A warning
  // alone is no failure: the slow-database case has one and is still valid.
  Nullable<std::string> warning;
  Nullable<std::string> codeStr;
  Nullable<std::string> id;
  // Comes from the reply header, whose name matches in any case. The first of two such headers
  // wins, and the JSON field of the same name does not override it.
  Nullable<std::string> vantorelTransactionId;
  Nullable<std::string> renewal;
};

// Covers valid, refused, malformed and failed replies. Malformed JSON sets the error and leaves
// code_str null, even where the readable part says OK, so a cut-off reply cannot pass for a
// validated purchase.
TEST_F(TessaroHelperTest, ReceiptAnswerBecomesOneResponse) {
  const AnswerCase cases[] = {
      {"valid", 200,
       R"({"code":"0","code_str":"OK","id":"77","quantity":"1","transaction_id":"GPA.1","purchase_data":"pd",)"
       R"("renewal_data":{"status":"active"}})",
       {}, false, std::nullopt, "OK", "77", std::nullopt, "active"},
      {"text before the JSON", 200, "Notice: slow database<br>\n{\"code_str\":\"OK\",\"id\":\"5\"}", {}, false,
       "Notice: slow database<br>\n", "OK", "5", std::nullopt, std::nullopt},
      {"transaction id header in any case", 200, R"({"code_str":"OK","vantorel_transaction_id":"from-json"})",
       {{"VANTOREL-Transaction-Id", "from-header"}, {"vantorel-transaction-id", "later"}}, false, std::nullopt, "OK",
       std::nullopt, "from-header", std::nullopt},
      {"numeric code", 200, R"({"code":0,"code_str":"OK","id":"9"})", {}, false, std::nullopt, "OK", "9", std::nullopt,
       std::nullopt},
      {"refused by the service", 200, R"({"error":"invalid signature","code_str":"INVALID"})", {}, true, std::nullopt,
       "INVALID", std::nullopt, std::nullopt, std::nullopt},
      {"no JSON at all", 200, "Service unavailable", {}, true, "Service unavailable", std::nullopt, std::nullopt,
       std::nullopt, std::nullopt},
      {"JSON cut short", 200, R"({"code_str":"OK","id":)", {}, true, std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, std::nullopt},
      {"JSON array", 200, R"(x[{"code_str":"OK"}])", {}, true, "x[", std::nullopt, std::nullopt, std::nullopt,
       std::nullopt},
      {"server error", 502, R"({"code_str":"OK"})", {{"vantorel-transaction-id", "t"}}, true, std::nullopt,
       std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.receipt.status = c.status;
    service.receipt.body = c.body;
    service.receipt.headers = c.headers;
    engine::test::LogCapture log;
    auto response = Receipt();
    // Failures deliver a response object too; the lines below read through it.
    ASSERT_TRUE(response);
    EXPECT_EQ(static_cast<bool>(response->error), c.error) << response->ToString();
    EXPECT_EQ(response->warning, c.warning);
    EXPECT_EQ(response->code_str, c.codeStr);
    EXPECT_EQ(response->id, c.id);
    EXPECT_EQ(response->vantorel_transaction_id, c.vantorelTransactionId);
    // Missing renewal data compares as a null status, so the cases need no separate flag for it.
    EXPECT_EQ(response->renewal_data ? response->renewal_data->status : std::nullopt, c.renewal);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "Warnings from tessaro : " + *c.warning));
    }
    if (c.vantorelTransactionId) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, "[Vantorel-transaction-ID] " + *c.vantorelTransactionId));
    }
    // The 502 reply carries an OK body and a transaction header, and neither may show up in the
    // response.
    if (c.status >= 400) {
      // Only the failure is set.
      EXPECT_FALSE(response->warning || response->code || response->id || response->transaction_id);
    }
  }
}

// The caller gets the secret and the purchase data in full, while the log line shows the answer
// without them.
TEST_F(TessaroHelperTest, ReceiptAnswerIsLoggedWithoutItsSecrets) {
  service.receipt.body = R"({"code_str":"OK","id":"3","secret":"k3y-material","purchase_data":"signed-blob"})";
  engine::test::LogCapture log;
  auto response = Receipt();
  EXPECT_EQ(response->secret, "k3y-material");
  EXPECT_EQ(response->purchase_data, "signed-blob");
  // These two checks come before the loop: if nothing had been logged, the search for leaked
  // values would pass without proving anything.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Tessaro answer : "));
  EXPECT_TRUE(log.Contains(LogLevel::Info, R"("id":"3")"));
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.message.find("k3y-material"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("signed-blob"), std::string::npos) << line.message;
  }
}

// Sends three receipts without a frame in between, so they are under way together and each must
// find its own callback.
TEST_F(TessaroHelperTest, SeveralReceiptsAnswerEachOnce) {

  int answers = 0;
  for (int i = 0; i < 3; ++i)
    TessaroHelper::SendReceiptToTessaroWithPollexProfileId([&](auto, auto, auto) { ++answers; }, Purchase(), Product(),
                                                           std::nullopt);
  ASSERT_TRUE(RunUntil([&] { return answers == 3; }));
  // RunUntil stops as soon as the third answer is in; the extra frames give a repeated callback
  // the chance to show.
  for (int i = 0; i < 10; ++i) engine.Tick();
  EXPECT_EQ(answers, 3);
}

// An error replaces the rest of the text even if code_str and id are set. Null fields print as
// nothing, with their labels kept.
TEST(TessaroReceiptResponse, TextForm) {
  struct Case {
    const char* name;
    Nullable<std::string> error;
    Nullable<std::string> codeStr;
    Nullable<std::string> id;
    const char* text;
  };
  const Case cases[] = {
      {"error", "timed out", "OK", "1", "Error : timed out."},
      {"valid", std::nullopt, "OK", "42", "code_str : OK, id : 42."},
      {"nothing", std::nullopt, std::nullopt, std::nullopt, "code_str : , id : ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Response response;
    response.error = c.error;
    response.code_str = c.codeStr;
    response.id = c.id;
    EXPECT_EQ(response.ToString(), c.text);
  }
}

// A host missing from the file stays null and is no error. A root that is not an object, JSON cut
// short, a host that is not a string and a missing file each throw.
TEST(TessaroSettingsFile, ReadsTheHostsAndRefusesBadFiles) {
  engine::test::TempDir dir;
  const auto path = dir.path() / "TessaroSettings.json";
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the file is loaded.
  std::ofstream(path) << R"({"productListHost":"https://a.example","geoRoutedHost":"https://b.example"})";
  TessaroSettings settings = TessaroSettings::LoadFromFile(path);
  EXPECT_EQ(settings.productListHost, "https://a.example");
  EXPECT_EQ(settings.geoRoutedHost, "https://b.example");
  EXPECT_EQ(settings.developmentHost, std::nullopt);
  for (const char* bad : {"[1]", "{\"geoRoutedHost\":", "{\"geoRoutedHost\":7}"}) {
    SCOPED_TRACE(bad);
    std::ofstream(path, std::ios::trunc) << bad;
    EXPECT_THROW(TessaroSettings::LoadFromFile(path), std::runtime_error);
  }
  EXPECT_THROW(TessaroSettings::LoadFromFile(dir.path() / "missing.json"), std::runtime_error);
}

}  // namespace
