/*
 * Builds the requests for the product list and for receipt validation, sends them through one
 * shared HTTP client and turns each outcome into a callback. Either kind runs as a routine that
 * hands its request to Send, waits until the PendingRequest is done and then reports. A missing
 * client or a failed transfer arrives as error text in the result, so failures follow the same
 * path as answers; the receipt side wraps them in a response object. The client and the
 * development flag are shared by the whole process and must be set before a request that should
 * use them.
 */
#include "platform/purchase/TessaroHelper.h"

#include <array>
#include <string_view>

#include "engine/device/Log.h"
#include "engine/json/JsonRedaction.h"
#include "engine/text/TextHelpers.h"
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/util/routines/RoutineManager.h"
#include "platform/purchase/GameConstants.h"
#include "platform/purchase/TessaroSettings.h"
#include "platform/services/vantservices/PlatformHelper.h"
#include "platform/services/vantservices/VantServicesException.h"

// Registered separately because the response's renewal_data points to an object of this type.
KX_PLAIN_CLASS(Lanternfall::Platform::TessaroHelper::TessaroRenewStatus) { KX_PLAIN("status", status); }

// SendReceipRoutine sets warning after the parse, and vantorel_transaction_id when the header is
// present, over whatever these keys supplied.
KX_PLAIN_CLASS(Lanternfall::Platform::TessaroHelper::TessaroReceipValidationResponse) {
  KX_PLAIN("error", error);
  KX_PLAIN("warning", warning);
  KX_PLAIN("code", code);
  KX_PLAIN("code_str", code_str);
  KX_PLAIN("id", id);
  KX_PLAIN("seed", seed);
  KX_PLAIN("quantity", quantity);
  KX_PLAIN("transaction_id", transaction_id);
  KX_PLAIN("purchase_data", purchase_data);
  KX_PLAIN("secret", secret);
  KX_PLAIN("original_application_version", original_application_version);
  KX_PLAIN("vantorel_transaction_id", vantorel_transaction_id);
  KX_PLAIN("renewal_data", renewal_data);
}

namespace Lanternfall::Platform {

namespace {

using Response = TessaroHelper::TessaroReceipValidationResponse;

bool g_isDevelopment = false;

// Returns a reference to the function's static, so SetHttpClient can assign through it; the
// pointer is created on first use, whatever the order of static initialization.
std::shared_ptr<engine::net::IHttpClient>& Client() {
  static std::shared_ptr<engine::net::IHttpClient> client;
  return client;
}

// None and the empty text count alike as not given; the null test must come first, before the
// dereference.
bool Given(const Kestrix::BaseGame::Nullable<std::string>& text) { return text && !text->empty(); }

// One request under way; the routine waits for done.
struct PendingRequest {
  bool done = false;
  engine::net::HttpResult result;
};

std::shared_ptr<PendingRequest> Send(engine::net::HttpRequestInfo request) {
  // Shared between the waiting routine and the completion callback, so an answer that comes after
  // the routine is gone still writes to live memory.
  auto pending = std::make_shared<PendingRequest>();
  const auto& client = Client();
  // The request is finished at once with an error text, so the routine's wait ends and its usual
  // error branch reports it.
  if (!client) {
    pending->result.isNetworkError = true;
    pending->result.error = "No HTTP client is set";
    pending->done = true;
    return pending;
  }
  engine::net::HttpCallbacks callbacks;
  callbacks.onComplete = [pending](const engine::net::HttpResult& result) {
    // The result is stored before done is set, because the routine reads it as soon as it sees
    // done.
    pending->result = result;
    pending->done = true;
  };
  client->Send(std::move(request), std::move(callbacks));
  return pending;
}

std::shared_ptr<Response> ErrorResponse(std::string error) {
  auto response = std::make_shared<Response>();
  response->error = std::move(error);
  return response;
}

// The answer for the log: the members that prove the purchase are redacted.
std::string LoggableAnswer(const std::string& body) {
  // Text may precede the JSON object, and only the part from the first brace can be parsed for
  // redaction. For notice{"secret":"x"} the split is at 6: "notice" is kept as it is and the rest
  // is redacted.
  const size_t start = body.find('{');
  if (start == std::string::npos) return body;
  try {
    return body.substr(0, start) +
           engine::json::RedactJsonValues(std::string_view(body).substr(start), [](const std::string& key) {
             return key == "secret" || key == "purchase_data";
           });
  } catch (const std::exception&) {
    return body;
  }
}

std::string FormBody(const TessaroHelper::Form& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    // Only the first field finds the body empty, since each field adds at least "=". Names and
    // values are encoded so that a "&" or "=" inside a receipt cannot split it: ("a", "1") and
    // ("b", "x&y") give "a=1&b=x%26y".
    if (!body.empty()) body += '&';
    body += engine::text::PercentEncode(name) + '=' + engine::text::PercentEncode(value);
  }
  return body;
}

}  // namespace

std::string TessaroHelper::TessaroReceipValidationResponse::ToString() const {
  // An error hides the other members, for example "Error : timeout."; without one the text reads
  // like "code_str : OK, id : 7."
  if (Given(error)) return "Error : " + *error + ".";
  return "code_str : " + code_str.value_or("") + ", id : " + id.value_or("") + ".";
}

void TessaroHelper::SetIsDevelopment(bool isDev) { g_isDevelopment = isDev; }

bool TessaroHelper::IsDevelopment() { return g_isDevelopment; }

void TessaroHelper::SetHttpClient(std::shared_ptr<engine::net::IHttpClient> client) { Client() = std::move(client); }

void TessaroHelper::GetTessaroProduct(TessaroProductCallback callback, const Nullable<std::string>& portal,
                                      const Nullable<std::string>& language, const Nullable<std::string>& currency) {
  Framework::Utils::RoutineManager::Instance().StartRoutine(
      GetTessaroProductRoutine(std::move(callback), portal, language, currency));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references to the caller's strings could dangle after the wait.
engine::Routine TessaroHelper::GetTessaroProductRoutine(TessaroProductCallback callback, Nullable<std::string> portal,
                                                        Nullable<std::string> language,
                                                        Nullable<std::string> currency) {
  static constexpr std::array<std::string_view, 5> kPortals = {"All", "Google", "Amazon", "Samsung", "SKT"};
  std::string portalName = DefaultPortal;
  if (portal) {
    bool known = false;
    // The match is exact and case-sensitive: "Amazon" is used, while "amazon" is logged as an
    // error and the request goes on with DefaultPortal. No portal at all takes the default without
    // a log entry.
    for (std::string_view listed : kPortals) known = known || *portal == listed;
    if (known) {
      portalName = *portal;
    } else {
      engine::Log::Error("Error : portal " + *portal +
                         " not found; the portals the receipt service knows are listed in its store integration guide");
    }
  }
  // Use this reference only before the wait: a Reset in the meantime would destroy the settings it
  // points to.
  const TessaroSettings& settings = TessaroSettings::Current();
  std::string url = (g_isDevelopment ? settings.developmentHost : settings.productListHost).value_or("") +
                    "/store/v2/packs.php?product=" + GameConstants::TessaroProductId + "&portal=" + portalName;
  if (Given(language)) url += "&language=" + *language;
  if (Given(currency)) url += "&currency=" + *currency;

  engine::Log::Info("GetTessaroProduct:" + url);
  engine::net::HttpRequestInfo request;
  request.method = engine::net::HttpMethod::Get;
  request.url = url;
  auto pending = Send(std::move(request));
  // g++ 12 destroys a temporary of a co_await expression twice: the predicate must not own the request.
  PendingRequest* waiting = pending.get();
  co_await engine::WaitUntil([waiting] { return waiting->done; });

  // Success and failure share one string parameter, so the receiver tells them apart by the "Error
  // : " prefix.
  if (!pending->result.error.empty()) {
    if (callback) callback("Error : " + pending->result.error);
  } else if (callback) {
    callback(pending->result.body);
  }
}

void TessaroHelper::SendReceiptToTessaroWithPollexProfileId(TessaroReceiptCallback callback,
                                                            std::shared_ptr<StorePurchase> purchase,
                                                            std::shared_ptr<StoreProduct> product,
                                                            const Nullable<std::string>& profileId) {
  SendReceipt(std::move(callback), std::move(purchase), std::move(product), profileId.value_or(""));
}

void TessaroHelper::SendReceiptToTessaro(TessaroReceiptCallback callback, std::shared_ptr<StorePurchase> purchase,
                                         std::shared_ptr<StoreProduct> product) {
  std::string deviceId;
  try {
    deviceId = VantServices::PlatformHelper::getDeviceId()->getUtf8();
  } catch (const VantServices::VantServicesException& e) {
    // Without the device id there is nothing to send for: the receipt counts as not validated.
    engine::Log::Error(std::string("Tessaro receipt not sent, no device id : ") + e.what());
    // This answer comes before the function returns, with no routine started, so a caller must
    // have its state ready before the call.
    if (callback) callback(ErrorResponse(std::string("no device id: ") + e.what()), purchase, product);
    return;
  }
  SendReceipt(std::move(callback), std::move(purchase), std::move(product), deviceId);
}

void TessaroHelper::SendReceipt(TessaroReceiptCallback callback, std::shared_ptr<StorePurchase> purchase,
                                std::shared_ptr<StoreProduct> product, const std::string& deviceId) {
  // A missing product or purchase does not stop the request; its fields are sent empty. The order
  // here is the order in the body.
  Form form = {
      {"action", "transaction"},
      {"deviceid", deviceId},
      {"price", product ? product->formattedPrice.value_or("") : ""},
      {"publickey", GameConstants::Instance().GoogleStorePublicKey()},
      {"signature", purchase ? purchase->signature : ""},
      {"receipt", purchase ? purchase->originalJson : ""},
  };
  const TessaroSettings& settings = TessaroSettings::Current();
  std::string url =
      (g_isDevelopment ? settings.developmentHost : settings.geoRoutedHost).value_or("") + "/partners/" + "google/";
  // The routine takes product before purchase, the reverse of the callback's order. Everything is
  // moved in, so nothing here may be used afterwards.
  Framework::Utils::RoutineManager::Instance().StartRoutine(
      SendReceipRoutine(std::move(callback), std::move(product), std::move(purchase), std::move(url), std::move(form)));
}

engine::Routine TessaroHelper::SendReceipRoutine(TessaroReceiptCallback callback, std::shared_ptr<StoreProduct> product,
                                                 std::shared_ptr<StorePurchase> purchase, std::string url, Form form) {
  engine::net::HttpRequestInfo request;
  request.method = engine::net::HttpMethod::Post;
  request.url = std::move(url);
  request.body = FormBody(form);
  request.contentType = "application/x-www-form-urlencoded";
  auto pending = Send(std::move(request));
  // g++ 12 destroys a temporary of a co_await expression twice: the predicate must not own the request.
  PendingRequest* waiting = pending.get();
  co_await engine::WaitUntil([waiting] { return waiting->done; });

  const engine::net::HttpResult& result = pending->result;
  std::shared_ptr<Response> response;
  if (!result.error.empty()) {
    engine::Log::Error("Tessaro receipt request failed : " + result.error);
    response = ErrorResponse(result.error);
  } else {
    const std::string& body = result.body;
    engine::Log::Info("Tessaro answer : " + LoggableAnswer(body));
    Nullable<std::string> warning;
    const size_t start = body.find('{');
    // Text before the first brace is kept as a warning: note{"code":"1"} gives "note" and parses
    // from position 4. Without a brace, start is npos, so the whole body becomes the warning and
    // the response is an error.
    if (start != 0) {
      warning = body.substr(0, start);
      engine::Log::Warning("Warnings from tessaro : " + *warning);
    }
    if (start == std::string::npos) {
      response = ErrorResponse("the answer holds no JSON object");
    } else {
      try {
        response = Kestrix::BaseGame::PlainJsonMapping::Deserialize<Response>(
            std::string_view(body).substr(start), Kestrix::BaseGame::PlainJsonSettings{.ignoreErrors = true});
        // Together with the catch below this keeps response non-null, which the following lines
        // and the callback's receiver rely on.
        if (!response) response = ErrorResponse("the answer is no JSON object");
      } catch (const std::exception& e) {
        response = ErrorResponse(std::string("the answer cannot be read: ") + e.what());
      }
    }
    // Set only now because the parse or an error creates a new response object; a body that starts
    // with the brace resets the member to none.
    response->warning = warning;
    if (const std::string* transactionId = result.FindHeader("vantorel-transaction-id")) {
      response->vantorel_transaction_id = *transactionId;
      engine::Log::Info("[Vantorel-transaction-ID] " + *transactionId);
    }
  }
  // Reached on success and failure alike. A response from ErrorResponse has no code_str, so a
  // check for "OK" fails on it.
  if (callback) callback(response, purchase, product);
}

}  // namespace Lanternfall::Platform
