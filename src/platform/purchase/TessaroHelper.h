#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/IHttpClient.h"
#include "engine/routine/Routine.h"
#include "foundation/records/SerializableDataBase.h"
#include "platform/kits/StorePurchase.h"
#include "platform/purchase/StoreProduct.h"

namespace Lanternfall::Platform {

// The client of the maker's receipt-validation service: the game's product
// list and the validation of one store receipt. Each request runs as a routine
// on the shared routine host and answers once, on the main thread, through its
// callback. The hosts come from TessaroSettings.
class TessaroHelper {
 public:
  template <class T>
  using Nullable = Kestrix::BaseGame::Nullable<T>;

  class TessaroRenewStatus : public Kestrix::BaseGame::SerializableDataBase {
   public:
    Nullable<std::string> status;
  };

  // The service's answer to a receipt; members read by name from its JSON.
  class TessaroReceipValidationResponse : public Kestrix::BaseGame::SerializableDataBase {
   public:
    Nullable<std::string> error;
    Nullable<std::string> warning;
    Nullable<std::string> code;
    Nullable<std::string> code_str;  // "OK": the receipt is valid
    Nullable<std::string> id;
    Nullable<std::string> seed;
    Nullable<std::string> quantity;
    Nullable<std::string> transaction_id;
    Nullable<std::string> purchase_data;
    Nullable<std::string> secret;
    Nullable<std::string> original_application_version;
    Nullable<std::string> vantorel_transaction_id;
    std::shared_ptr<TessaroRenewStatus> renewal_data;

    std::string ToString() const;
  };

  using TessaroProductCallback = std::function<void(const std::string& jsonResult)>;
  using TessaroReceiptCallback =
      std::function<void(std::shared_ptr<TessaroReceipValidationResponse> response,
                         std::shared_ptr<StorePurchase> purchase, std::shared_ptr<StoreProduct> product)>;
  // Form fields in the order they are sent.
  using Form = std::vector<std::pair<std::string, std::string>>;

  static constexpr const char* DefaultPortal = "Google";

  // Only the purchase test panel turns it on; it is read when a request is built.
  static void SetIsDevelopment(bool isDev);
  static bool IsDevelopment();

  // The transport of every request; without one each request fails as a network error.
  static void SetHttpClient(std::shared_ptr<engine::net::IHttpClient> client);

  // Answers the body of the product list, or "Error : " + the failure.
  static void GetTessaroProduct(TessaroProductCallback callback, const Nullable<std::string>& portal,
                                const Nullable<std::string>& language, const Nullable<std::string>& currency);
  // The game's receipt request: the services profile id (none: empty) goes in "deviceid".
  static void SendReceiptToTessaroWithPollexProfileId(TessaroReceiptCallback callback,
                                                      std::shared_ptr<StorePurchase> purchase,
                                                      std::shared_ptr<StoreProduct> product,
                                                      const Nullable<std::string>& profileId);
  // The test panel's: the services library's device id goes in "deviceid".
  static void SendReceiptToTessaro(TessaroReceiptCallback callback, std::shared_ptr<StorePurchase> purchase,
                                   std::shared_ptr<StoreProduct> product);

  static engine::Routine GetTessaroProductRoutine(TessaroProductCallback callback, Nullable<std::string> portal,
                                                  Nullable<std::string> language, Nullable<std::string> currency);
  static engine::Routine SendReceipRoutine(TessaroReceiptCallback callback, std::shared_ptr<StoreProduct> product,
                                           std::shared_ptr<StorePurchase> purchase, std::string url, Form form);

 private:
  static void SendReceipt(TessaroReceiptCallback callback, std::shared_ptr<StorePurchase> purchase,
                          std::shared_ptr<StoreProduct> product, const std::string& deviceId);
};

}  // namespace Lanternfall::Platform
