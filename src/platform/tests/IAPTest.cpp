// Store purchases end to end: the store stand-in takes the payment, a loopback
// peer of our own answers as the receipt-validation service, and the local
// game server in-process redeems the purchase and takes the claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientsdk/clients/PlayerMessageActionClient.h"
#include "engine/json/JsonValue.h"
#include "engine/tests/HttpTestServer.h"
#include "engine/tests/TestSupport.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/PlayerMessageTypes.h"
#include "foundation/shop/KestrixShopData.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/shop/KestrixShopOfferIapCost.h"
#include "foundation/shop/KestrixShopOfferInGameItem.h"
#include "game/tests/LoopbackGameSession.h"
#include "platform/analytics/ClientTrackManager.h"
#include "platform/kits/StoreKitStandIn.h"
#include "platform/purchase/IAP.h"
#include "platform/purchase/UserInventory.h"
#include "platform/tests/TessaroServiceStandIn.h"

namespace {

using namespace Lanternfall::Platform;
using engine::LogLevel;
using engine::json::JsonValue;
using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::PlayerMessageCategory;
using Lanternfall::RemoteManager;
using Lanternfall::Platform::test::TessaroServiceStandIn;
using Result = OpenIABManager::IAPResult;

// The receipt service lists three products; the store does not sell "ghost".
constexpr const char* kListed =
    R"([{"id":"gold","type":"consumable"},{"id":"silver","type":"consumable"},{"id":"ghost","type":"consumable"}])";
// What the store itself knows about its products. Title, price and currency from here come back in
// the store_product part of the redeem request.
const char* const kCatalogue[] = {
    R"({"sku":"gold","itemType":"inapp","title":"Gold","priceValue":"0.99","currencyCode":"EUR"})",
    R"({"sku":"silver","itemType":"inapp","title":"Silver","priceValue":"0.49","currencyCode":"EUR"})",
};
constexpr int kEnergyItem = 0;

// The game server sells "gold" for 100 energy; nothing sells "silver".
std::shared_ptr<Kestrix::BaseGame::KestrixShopData> GoldShop() {
  using namespace Kestrix::BaseGame;
  auto shop = std::make_shared<KestrixShopData>();
  auto offer = std::make_shared<KestrixShopOffer>();
  offer->offerId = "energy_100";
  offer->iapCost = std::make_shared<KestrixShopOfferIapCost>();
  // Ties the offer to the store product gold by its id. As no offer names silver, the server
  // refuses to redeem a silver purchase.
  offer->iapCost->bundleId = "gold";
  auto reward = std::make_shared<KestrixShopOfferInGameItem>();
  reward->itemId = std::to_string(kEnergyItem);
  reward->itemAmount = 100;
  offer->reward->items->push_back(reward);
  shop->offers->Set("energy_100", offer);
  return shop;
}

// What one finish callback was told.
struct Finish {
  // In these tests the result is 1 once the store has reported a payment and 0 otherwise, while
  // vaild also needs an accepted receipt and a redeem. A refused receipt therefore gives 1 with
  // vaild false.
  int result = -1;
  bool vaild = false;
  std::shared_ptr<StoreProduct> product;
  std::shared_ptr<StorePurchase> purchase;
  std::shared_ptr<IAP::Response> response;
  Nullable<IAP::Rewards> rewards;
};

// A finish that is not valid carries nothing but its result.
void ExpectInvalidFinish(const std::optional<Finish>& finish, int result) {
  // Stops here on an empty optional, since the lines below dereference it.
  ASSERT_TRUE(finish) << "no finish";
  EXPECT_EQ(finish->result, result);
  EXPECT_FALSE(finish->vaild);
  EXPECT_EQ(finish->product, nullptr);
  EXPECT_EQ(finish->purchase, nullptr);
  EXPECT_EQ(finish->response, nullptr);
  EXPECT_FALSE(finish->rewards);
}

class IAPTest : public ::testing::Test {
 public:
  IAPTest() {
    StoreKitStandIn::Reset();
    StoreKitStandIn::SetUpStore();
    for (const char* product : kCatalogue) StoreKitStandIn::AddStoreProduct(product);
    service.productList = {200, kListed, {}};
    // The body carries the transaction id T-1, the response header the separate id V-1. Unless a
    // test changes this answer, each purchase is validated as T-1, so a second one counts as
    // redeemed before.
    service.receipt = {200, R"({"code_str":"OK","id":"r-1","transaction_id":"T-1","quantity":"1"})",
                       {{"vantorel-transaction-id", "V-1"}}};
    // The receipt service lives in this process and needs polling to answer, so it is served in
    // the input step of the session's frames.
    s.runtime->onInput.Add([this] { service.http->Poll(); });
    s.server->Service().SetShop(1, GoldShop());
    // The inventory of the session's fresh preference store.
    UserInventory::DeleteInstance();
  }
  ~IAPTest() override {
    // The trackers, the purchases and the inventory are reached through statics and outlive the
    // fixture. They are let go here, in the destructor body, while the session and the service
    // still exist as members.
    ClientTrackManager::Initialize(nullptr);
    IAP::DeleteInstance();
    UserInventory::DeleteInstance();
    StoreKitStandIn::Reset();
  }

  void Frame() {
    s.Frame();
    // Frames can run faster than the local socket delivers. Waiting while requests are pending
    // keeps Until from using up its frame limit before an answer arrives.
    if (service.http->PendingCount() > 0) service.http->Wait(2);
  }
  // Tests the condition before each frame and once more at the end, so a condition that already
  // holds costs no frame and one met in the last frame still counts. The limit makes a hang end as
  // a failure.
  template <class Done>
  bool Until(Done done, int limit = 4000) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Logs in and sends trackers to the server.
  void Login() {
    s.Login("iap-device");
    ASSERT_FALSE(HasFatalFailure());
    // Done after the login, because the service that takes the trackers comes from the session.
    ClientTrackManager::Initialize(s.remote->RemoteService());
  }
  // Starts the purchases as the title does after a login.
  void Initialize() {
    // Fetched anew each time, since a test may have deleted the instance and the old pointer would
    // then dangle.
    iap = IAP::Instance();
    iap->Initialize(std::nullopt, std::nullopt);
    // Waits for the end of the initialisation, not for its success. StartSelling adds the check
    // for success, and the failure cases expect the opposite.
    ASSERT_TRUE(Until([&] { return !iap->isIniting(); })) << "the initialisation never ended";
    Frames(2);
  }
  // The steps must run in this order. A fatal failure in a helper returns from that helper alone,
  // so it is checked after each one here, and again by the tests after this call.
  void StartSelling() {
    Login();
    ASSERT_FALSE(HasFatalFailure());
    Initialize();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(iap->IsInited());
  }

  // Buys the product and waits for the one finish.
  std::optional<Finish> Buy(const std::string& id) {
    std::optional<Finish> finish;
    int calls = 0;
    // True means that the purchase was launched; its outcome arrives through the callback in a
    // later frame.
    EXPECT_TRUE(iap->Purchase(id, [&](int r, bool v, auto product, auto purchase, auto response, const auto& rewards) {
      finish = Finish{r, v, product, purchase, response, rewards};
      ++calls;
    }));
    EXPECT_TRUE(Until([&] { return calls > 0; })) << "no finish for " << id;
    // Further frames after the first finish give a wrongly repeated one the time to show up in the
    // count.
    Frames(6);
    EXPECT_EQ(calls, 1) << "one finish per purchase";
    return finish;
  }

  // The inventory entry of the product: count and validated, or none.
  std::optional<std::pair<int64_t, bool>> Owned(const std::string& id) {
    // The count also grows for a purchase whose receipt was refused; the second value tells
    // whether it was validated. An entry without a product is skipped.
    for (const auto& entry : UserInventory::Instance().OwnedProduct())
      if (entry->product && entry->product->id == id) return std::make_pair(entry->count, entry->tessaroValidated);
    return std::nullopt;
  }
  std::vector<JsonValue> FailTrackers() {
    std::vector<JsonValue> found;
    // The server keeps each tracker as JSON text. Those named iap_fail are picked out, and their
    // content is copied because the parsed value ends with the loop round.
    for (const auto& tracker : s.server->Service().Trackers()) {
      JsonValue json = JsonValue::Parse(tracker.tracker);
      if (json.Find("name") && json.Find("name")->AsString() == "iap_fail") found.push_back(*json.Find("content"));
    }
    return found;
  }
  // Waits until the trackers sent so far have reached the server.
  std::vector<JsonValue> FailTrackersAfterwards() {
    // Read too early, the server's list could lack a tracker that is still on its way, and a check
    // for no trackers would pass wrongly.
    Until([&] { return s.Idle(); });
    Frames(8);
    return FailTrackers();
  }
  // The transactions the game server has redeemed for the player.
  std::vector<std::string> Redeemed() {
    std::vector<std::string> ids;
    auto profile = s.ServerProfile();
    // Keeps the server's order and turns a missing id into a visible text, so that it fails a
    // comparison with the expected ids.
    for (const auto& id : *profile->redeemedTransactions) ids.push_back(id.value_or("(none)"));
    return ids;
  }
  // Bought energy goes to the bonus energy; both sides must agree on it.
  int64_t ClientBonusEnergy() {
    // The client's own view of the bonus energy. The tests compare it with the server's record,
    // because a claim applied on one side alone would leave the two apart.
    return LnF::Game::Data::PlayerSaveProxyExtension::GetPlayerSave(*s.remote->DataContext()->GameWorld->Player())
        ->currentBonusEnergy();
  }
  int64_t ServerBonusEnergy() {
    auto profile = s.ServerProfile();
    const auto* record = profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
    auto save = record ? std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*record) : nullptr;
    // A missing save gives -1, so it does not look like a player with no bonus energy.
    return save ? save->currentBonusEnergy : -1;
  }
  // The store holds a paid purchase until it is finished, so true here means not yet consumed.
  bool Held(const std::string& sku) {
    for (const auto& p : StoreKitStandIn::heldPurchases())
      if (p->sku == sku) return true;
    return false;
  }
  // Counts lines that contain the text, a line once however often it occurs there. The log covers
  // the whole test, so tests with several cases note the count beforehand and compare the growth.
  size_t Lines(const std::string& part) {
    size_t n = 0;
    for (const auto& line : log.lines()) n += line.message.find(part) != std::string::npos;
    return n;
  }
  size_t Receipts() {
    size_t n = 0;
    // The product list request reaches the same service but is not a POST, so counting by method
    // leaves the receipts.
    for (const auto& seen : service.Requests()) n += seen.method == "POST";
    return n;
  }

  facade_test::GameSession s;
  TessaroServiceStandIn service;
  engine::test::LogCapture log;
  // Not owned here: the instance belongs to IAP and goes with DeleteInstance.
  IAP* iap = nullptr;
};

// Follows one successful purchase along the whole road and checks its trace at each station: the
// callback, the server, both energy values, the store, the inventory and the log.
TEST_F(IAPTest, APaidPurchaseIsValidatedRedeemedClaimedAndConsumed) {
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  std::shared_ptr<StoreProduct> gold;
  ASSERT_TRUE(iap->TryGetProduct("gold", gold));
  EXPECT_TRUE(gold->verified);
  // Three, although the store sells two: the products come from the receipt service's list, which
  // includes ghost.
  EXPECT_EQ(iap->Products().size(), 3u);
  EXPECT_EQ(Lines("IAP Product count: 3"), 1u);
  const int64_t energy = ClientBonusEnergy();

  auto finish = Buy("gold");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->result, 1);
  EXPECT_TRUE(finish->vaild);
  // Compares pointers: the callback gets the very object that TryGetProduct returned.
  EXPECT_EQ(finish->product, gold);
  ASSERT_NE(finish->purchase, nullptr);
  EXPECT_EQ(finish->purchase->sku, "gold");
  ASSERT_NE(finish->response, nullptr);
  EXPECT_EQ(finish->response->code_str, "OK");
  // This id is in the response header and not in the body, so the client has to merge it into the
  // response.
  EXPECT_EQ(finish->response->vantorel_transaction_id, "V-1");
  ASSERT_TRUE(finish->rewards);
  ASSERT_EQ(finish->rewards->size(), 1u);
  EXPECT_EQ((*finish->rewards)[0]->ItemId, kEnergyItem);
  EXPECT_EQ((*finish->rewards)[0]->Amount, 100);

  // The server redeemed the transaction once and took the claim; both sides agree on the energy.
  EXPECT_EQ(Redeemed(), std::vector<std::string>{"T-1"});
  EXPECT_EQ(s.http->Count("IapRedeemAction"), 1u);
  // The offer's reward of 100, added once to the value read before the purchase.
  EXPECT_EQ(ClientBonusEnergy(), energy + 100);
  EXPECT_EQ(ServerBonusEnergy(), ClientBonusEnergy());
  EXPECT_FALSE(Held("gold")) << "consumed in the store";
  // Exactly one call, since a missing one would leave the purchase held and a second would finish
  // it twice.
  EXPECT_EQ(std::count(StoreKitStandIn::calls().begin(), StoreKitStandIn::calls().end(), "finishTransaction gold"), 1);
  EXPECT_EQ(Owned("gold"), std::make_pair(int64_t{1}, true));

  // The receipt went to the service with the purchase's signed record.
  auto requests = service.Requests();
  ASSERT_EQ(Receipts(), 1u);
  // The receipt is the last request the service got, as the product list was asked for during the
  // initialisation.
  EXPECT_EQ(requests.back().params.find("receipt")->second, finish->purchase->originalJson);
  for (const char* line : {"IAP Start Purchase", "IAP PurchaseCallback",
                           "IAP Purchase Successful, sending receipt to Tessaro ...", "IAP redeem success!",
                           "IAP message "})
    EXPECT_EQ(Lines(line), 1u) << line;
  EXPECT_TRUE(FailTrackersAfterwards().empty());
  EXPECT_FALSE(log.Contains(LogLevel::Error, "IAP"));
}

TEST_F(IAPTest, TheRedeemCarriesThePurchaseTheValidatedReceiptAndTheProduct) {
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  // Replaced after the initialisation and before the purchase. Every value differs from the
  // default answer, and purchase_data and renewal_data are added, so a left-over default or a
  // dropped field would be noticed.
  service.receipt = {200,
                     R"({"code_str":"OK","id":"r-7","transaction_id":"T-7","quantity":"2","purchase_data":"pd-7",)"
                     R"("renewal_data":{"status":"active"}})",
                     {{"vantorel-transaction-id", "V-7"}}};
  auto finish = Buy("gold");
  ASSERT_TRUE(finish && finish->vaild);
  EXPECT_EQ(Lines("IAP [TessaroReceipt] Renewable data is : active"), 1u);

  auto sent = s.http->FirstSent("IapRedeemAction");
  ASSERT_TRUE(sent);
  const StorePurchase& purchase = *finish->purchase;
  const JsonValue& oneData = *sent->Find("one_data");
  // The expected texts come from the purchase that the finish callback received, so the request is
  // compared with the client's own record of the payment.
  const std::pair<const char*, std::string> texts[] = {
      {"item_type", purchase.itemType},       {"order_id", purchase.orderId},
      {"package_name", purchase.packageName}, {"sku", "gold"},
      {"developer_payload", purchase.developerPayload}, {"token", purchase.token},
      {"original_json", purchase.originalJson},         {"signature", purchase.signature},
      {"appstore_name", purchase.appstoreName},         {"receipt", purchase.receipt},
  };
  for (const auto& [key, value] : texts) EXPECT_EQ(oneData.Find(key)->AsString(), value) << key;
  EXPECT_EQ(oneData.Find("purchase_time")->AsInt64(), purchase.purchaseTime);

  const JsonValue& receipt = *sent->Find("tessaro_receipt");
  EXPECT_EQ(receipt.Find("id")->AsString(), "r-7");
  EXPECT_EQ(receipt.Find("purchase_data")->AsString(), "pd-7");
  EXPECT_EQ(receipt.Find("quantity")->AsString(), "2");
  EXPECT_EQ(receipt.Find("transaction_id")->AsString(), "T-7");
  // The id from the response header travels inside the receipt object, next to the fields of the
  // body.
  EXPECT_EQ(receipt.Find("vantorel_transaction_id")->AsString(), "V-7");
  EXPECT_EQ(receipt.Find("renewal_data")->Find("status")->AsString(), "active");

  const JsonValue& product = *sent->Find("store_product");
  EXPECT_EQ(product.Find("itemtype")->AsString(), "inapp");
  EXPECT_EQ(product.Find("title")->AsString(), "Gold");
  EXPECT_EQ(product.Find("currency_iso")->AsString(), "EUR");
  // The catalogue holds the price as text and the client as a floating-point number, so an exact
  // comparison would be too strict.
  EXPECT_NEAR(product.Find("price")->AsDouble(), 0.99, 1e-6);
  EXPECT_EQ(product.Find("formattedPrice")->AsString(), finish->product->formattedPrice.value_or("(none)"));
  EXPECT_EQ(Redeemed(), std::vector<std::string>{"T-7"});
}

TEST_F(IAPTest, WithoutRenewalDataTheRedeemSendsNone) {
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  auto finish = Buy("gold");
  ASSERT_TRUE(finish && finish->vaild);
  auto sent = s.http->FirstSent("IapRedeemAction");
  ASSERT_TRUE(sent);
  const JsonValue* renewal = sent->Find("tessaro_receipt")->Find("renewal_data");
  // A missing field and an explicit null both count as no renewal data.
  EXPECT_TRUE(!renewal || renewal->IsNull());
  EXPECT_EQ(Lines("Renewable data"), 0u);
}

// The first three cases fail while the product list is read, the last two in the store. Whatever
// the stage, the purchases must end their initialisation, refuse to sell and not try again.
TEST_F(IAPTest, AFailedInitialisationSellsNothingForTheRun) {
  const struct {
    const char* name;
    int listStatus;
    const char* list;
    bool store;
    const char* inventoryFailure;
    const char* logged;
  } cases[] = {
      {"the product list request fails", 500, "down", true, nullptr, "Error : "},
      {"the product list is empty text", 200, "", true, nullptr, "no product array"},
      {"the product list is no array", 200, R"({"id":"gold"})", true, nullptr, "no product array"},
      {"no store on the device", 200, kListed, false, nullptr, "IAP Open IAB Init Error "},
      {"the store's inventory query fails", 200, kListed, true, "inventory down", "IAP Open IAB Init Error "},
  };
  Login();
  ASSERT_FALSE(HasFatalFailure());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run of the purchases.
    IAP::DeleteInstance();
    StoreKitStandIn::Reset();
    // Leaves the store out for the one case that needs it missing; the catalogue is added either
    // way, so that the store is the only difference.
    if (c.store) StoreKitStandIn::SetUpStore();
    for (const char* product : kCatalogue) StoreKitStandIn::AddStoreProduct(product);
    if (c.inventoryFailure) StoreKitStandIn::FailNextInventoryQuery(c.inventoryFailure);
    service.productList = {c.listStatus, c.list, {}};
    // The log runs on through all cases, so the counts before this start are kept for comparison.
    const size_t logged = Lines(c.logged), ended = Lines("IAP isDoing False");
    Initialize();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(iap->IsInited());
    // The text may occur in more than one line, so any growth will do, while the end of the work
    // must be logged exactly once more.
    EXPECT_GT(Lines(c.logged), logged);
    EXPECT_EQ(Lines("IAP isDoing False"), ended + 1);
    EXPECT_EQ(Lines("IAP Product count:"), 0u);
    std::shared_ptr<StoreProduct> product;
    EXPECT_FALSE(iap->TryGetProduct("gold", product));
    bool called = false;
    // A refused launch returns false and does not keep the callback, which the check for a pending
    // finish confirms below.
    EXPECT_FALSE(iap->Purchase("gold", [&](auto...) { called = true; }));
    Frames(4);
    EXPECT_FALSE(called) << "nothing started, nothing reported";
    EXPECT_FALSE(iap->HasPendingFinish());

    // The title asks again after the next login: the failure is final for the run.
    const size_t asked = service.Requests().size();
    // The service would now give a good list, so a retry could succeed. The unchanged number of
    // requests shows that none was sent, although the counter of Initialize calls went up to 2.
    service.productList = {200, kListed, {}};
    iap->Initialize(std::string("en"), std::string("EUR"));
    Frames(6);
    EXPECT_EQ(iap->initCounter(), 2);
    EXPECT_EQ(service.Requests().size(), asked);
    EXPECT_FALSE(iap->IsInited());
  }
  // One line for each case, from its first start without language and currency. The repeated calls
  // with en and EUR add none.
  EXPECT_EQ(Lines("IAP  DoInitialize  lang:   currency:"), std::size(cases));
}

TEST_F(IAPTest, ARepeatedProductIdIsSoldAsItsFirstListing) {
  // Set before StartSelling, because the list is read during the initialisation. The two entries
  // differ only in tier, which tells which of them was kept.
  service.productList.body =
      R"([{"id":"gold","type":"consumable","tier":"first"},{"id":"gold","type":"consumable","tier":"second"}])";
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  std::shared_ptr<StoreProduct> gold;
  ASSERT_TRUE(iap->TryGetProduct("gold", gold));
  EXPECT_EQ(gold->tier, "first");
  // The second listing is dropped, so it does not count as a product either.
  EXPECT_EQ(Lines("IAP Product count: 1"), 1u);
  auto finish = Buy("gold");
  ASSERT_TRUE(finish);
  EXPECT_TRUE(finish->vaild);
  EXPECT_EQ(finish->product, gold);
}

// None of these outcomes has a payment behind it, so the result is 0 and neither the receipt
// service nor the game server hears of it. A cancellation is the player's choice and sends no fail
// tracker.
TEST_F(IAPTest, StoreResultsWithoutAPaymentFinishWithNoPurchase) {
  const struct {
    const char* name;
    const char* product;
    std::optional<std::pair<int, std::string>> failure;
    const char* logged;
    Nullable<std::string> failStatus;  // none: no tracker
  } cases[] = {
      {"the player cancels", "gold", std::make_pair(1, std::string("Transaction cancelled")), "IAP Cancelled.",
       std::nullopt},
      {"the store fails the payment", "gold", std::make_pair(6, std::string("Error refreshing inventory")),
       "IAP Purchase Failed.", "Failed"},
      {"the product is not on the native store", "ghost", std::nullopt, "IAP Purchase Failed.", "Failed"},
  };
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> statuses;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Applies to the next purchase alone. For ghost nothing is set, since the store fails that one
    // by itself.
    if (c.failure) StoreKitStandIn::FailNextPurchase(c.failure->first, c.failure->second);
    const size_t before = Lines(c.logged);
    auto finish = Buy(c.product);
    ExpectInvalidFinish(finish, 0);
    EXPECT_EQ(Lines(c.logged), before + 1);
    if (c.failStatus) statuses.push_back(*c.failStatus);
  }
  // A payment put off for a parent's approval: no plug-in event reports it, so the wrapper's result is fed in.
  std::optional<Finish> deferred;
  // The launch is needed so that a finish is pending. Its own answer is set to a cancellation,
  // which keeps a payment from following the result fed in below.
  StoreKitStandIn::FailNextPurchase(1, StoreKitStandIn::kCancelled);
  ASSERT_TRUE(iap->Purchase("silver", [&](int r, bool v, auto product, auto purchase, auto response, const auto& rewards) {
    deferred = Finish{r, v, product, purchase, response, rewards};
  }));
  // Reaches the callback within this call, before another frame runs, and uses up the pending
  // finish.
  iap->PurchaseCallback(Result::Deffered, nullptr, nullptr, false, true);
  ExpectInvalidFinish(deferred, 0);
  EXPECT_EQ(Lines("IAP Need parent aproval."), 1u);
  statuses.push_back("Deffered");
  Frames(4);  // the store's own answer to that launch reaches nobody

  std::vector<std::string> arrived;
  for (const auto& content : FailTrackersAfterwards()) {
    // There was no purchase, so the tracker has neither a product nor a transaction to name.
    EXPECT_TRUE(content.Find("bundle_id")->IsNull());
    EXPECT_TRUE(content.Find("transaction_id")->IsNull());
    arrived.push_back(content.Find("fail_status")->AsString());
  }
  // Compares the order too: Failed for the store's error, Failed for ghost, then Deffered.
  EXPECT_EQ(arrived, statuses);
  EXPECT_EQ(Receipts(), 0u);
  EXPECT_EQ(s.http->Count("IapRedeemAction"), 0u);
}

// The store has taken the payment in each case, so the result is 1, but without an exact OK as the
// code the purchase is neither redeemed nor consumed.
TEST_F(IAPTest, ARefusedReceiptLeavesThePurchaseInTheStore) {
  const struct {
    const char* name;
    int status;
    const char* body;
    // Taken from the error field of the answer, and null when there is none.
    Nullable<std::string> failStatus;
    Nullable<std::string> transactionId;
  } cases[] = {
      {"\"ok\" in lower case", 200, R"({"code_str":"ok","transaction_id":"T-2"})", std::nullopt, "V-9"},
      {"the service's error", 200, R"({"code_str":"KO","error":"receipt already used"})", "receipt already used", "V-9"},
      {"an answer without a code", 200, R"({"id":"r-3"})", std::nullopt, "V-9"},
  };
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  // Collected during the loop and compared afterwards, because the trackers reach the server later
  // than the finish.
  std::vector<std::pair<Nullable<std::string>, Nullable<std::string>>> expected;
  int64_t count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store drops the earlier refused purchase, so gold can be bought again.
    for (const auto& p : StoreKitStandIn::heldPurchases()) StoreKitStandIn::FinishTransaction(*p, *iap->Products()[0]);
    service.receipt = {c.status, c.body, {{"vantorel-transaction-id", "V-9"}}};
    auto finish = Buy("gold");
    ExpectInvalidFinish(finish, 1);
    EXPECT_TRUE(Held("gold")) << "not consumed";
    // A refused purchase still enters the inventory, unvalidated: the pairs run from 1 to 3 over
    // the cases, with false each time.
    EXPECT_EQ(Owned("gold"), std::make_pair(++count, false));
    expected.emplace_back(c.failStatus, c.transactionId);
  }
  EXPECT_EQ(s.http->Count("IapRedeemAction"), 0u);
  EXPECT_TRUE(Redeemed().empty());
  EXPECT_EQ(Lines("IAP Tessaro Receip error : "), std::size(cases));

  auto arrived = FailTrackersAfterwards();
  ASSERT_EQ(arrived.size(), expected.size());
  for (size_t i = 0; i < arrived.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(arrived[i].Find("bundle_id")->AsString(), "gold");
    const auto* status = arrived[i].Find("fail_status");
    EXPECT_EQ(status->IsNull() ? Nullable<std::string>() : status->AsString(), expected[i].first);
    // The header's id V-9 is reported, also in the first case, where the body has T-2 of its own.
    EXPECT_EQ(arrived[i].Find("transaction_id")->AsString(), expected[i].second);
  }
}

TEST_F(IAPTest, AnUnreachableReceiptServiceIsARefusal) {
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  engine::net::test::RefusingPort refusing;
  TessaroSettings settings = TessaroSettings::Current();
  // Redirected after the initialisation, so the product list still came from the working service
  // and just the receipt meets a refused connection.
  settings.geoRoutedHost = refusing.Root();
  TessaroSettings::SetCurrent(settings);
  auto finish = Buy("gold");
  ExpectInvalidFinish(finish, 1);
  EXPECT_TRUE(Held("gold"));
  EXPECT_EQ(Owned("gold"), std::make_pair(int64_t{1}, false));
  auto arrived = FailTrackersAfterwards();
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_EQ(arrived[0].Find("bundle_id")->AsString(), "gold");
  // There is no answer to take a reason from, so the tracker carries the error of the connection.
  // The test does not fix its wording.
  EXPECT_FALSE(arrived[0].Find("fail_status")->AsString().empty()) << "the transport's error";
  EXPECT_EQ(s.http->Count("IapRedeemAction"), 0u);
}

// Shows the two kinds of redeem error side by side. A transaction that the server already has may
// be consumed, as the player got the goods; any other must stay in the store, or the payment would
// be lost.
TEST_F(IAPTest, OnlyATransactionRedeemedBeforeIsConsumedOnARedeemError) {
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  auto first = Buy("gold");
  ASSERT_TRUE(first && first->vaild);
  const int64_t energy = ClientBonusEnergy();

  // The service validates another purchase under the same transaction.
  auto again = Buy("gold");
  // The callback is still told an invalid finish, although the purchase is consumed in the store.
  ExpectInvalidFinish(again, 1);
  EXPECT_FALSE(Held("gold")) << "consumed: the server has it";
  EXPECT_EQ(Owned("gold"), std::make_pair(int64_t{1}, true)) << "the inventory is unchanged";
  EXPECT_EQ(ClientBonusEnergy(), energy);
  EXPECT_EQ(Redeemed(), std::vector<std::string>{"T-1"});

  // No shop offer sells silver: the server refuses, the purchase stays for the next start.
  service.receipt.body = R"({"code_str":"OK","transaction_id":"T-5"})";
  auto refused = Buy("silver");
  ExpectInvalidFinish(refused, 1);
  EXPECT_TRUE(Held("silver"));
  EXPECT_EQ(Owned("silver"), std::make_pair(int64_t{1}, false));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "IAP redeem error: "));
  EXPECT_EQ(std::count(StoreKitStandIn::calls().begin(), StoreKitStandIn::calls().end(), "finishTransaction silver"),
            0);
  // Gold, gold again and silver: each receipt was accepted, so all three reached the server.
  EXPECT_EQ(s.http->Count("IapRedeemAction"), 3u);
}

TEST_F(IAPTest, PurchasesTheStoreHeldAtStartRunTheRoadWithNobodyWaiting) {
  // Held before the purchases start, like a payment left over from an earlier run. The
  // initialisation has to find it.
  StoreKitStandIn::HoldPurchase("gold");
  Login();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t energy = ClientBonusEnergy();
  Initialize();
  ASSERT_FALSE(HasFatalFailure());
  // Being consumed is the last step in the store, so waiting for it covers the validation and the
  // redeem before it.
  ASSERT_TRUE(Until([&] { return !Held("gold"); })) << "the held purchase was never consumed";
  Frames(6);
  EXPECT_EQ(Lines("IAP Restore Successful, sending receipt to Tessaro ..."), 1u);
  EXPECT_EQ(Redeemed(), std::vector<std::string>{"T-1"});
  EXPECT_EQ(ClientBonusEnergy(), energy + 100);
  EXPECT_EQ(ServerBonusEnergy(), ClientBonusEnergy());
  EXPECT_FALSE(iap->HasPendingFinish());
}

TEST_F(IAPTest, ANewerPurchaseTakesOverThePendingFinish) {
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> told;
  // Applies to the first launch. Its cancellation arrives after the second launch has replaced the
  // callback, which is why the second caller is told 0.
  StoreKitStandIn::FailNextPurchase(1, StoreKitStandIn::kCancelled);
  ASSERT_TRUE(iap->Purchase("gold", [&](int r, bool, auto...) { told.push_back("first " + std::to_string(r)); }));
  ASSERT_TRUE(iap->Purchase("silver", [&](int r, bool, auto...) { told.push_back("second " + std::to_string(r)); }));
  // An unknown product changes nothing, the newer caller still waits.
  EXPECT_FALSE(iap->Purchase("nothing", [&](int, bool, auto...) { told.push_back("unknown"); }));
  // Waits until the silver payment has gone through to the server, so that its finish had the
  // chance to reach someone.
  ASSERT_TRUE(Until([&] { return s.http->Count("IapRedeemAction") > 0 && s.Idle(); }));
  Frames(10);
  EXPECT_EQ(told, std::vector<std::string>{"second 0"}) << "the next finish goes to the newer caller, later ones to nobody";
}

TEST_F(IAPTest, RedeemMessagesOfThePullAreClaimedOnePerFrame) {
  StartSelling();
  ASSERT_FALSE(HasFatalFailure());
  using Kestrix::BaseGame::PlayerMessage;
  // Builds a message without attachments, which the replay line below reports as itemsCount:0.
  auto message = [](const char* id, const char* category) {
    auto m = std::make_shared<PlayerMessage>();
    m->msgId = id;
    m->msgCategory = category;
    return m;
  };
  // Duplicates and other categories stay out of the queue; other commands are not read.
  RemoteManager::SendMessageCommand("SyncPlayerMessage",
                                    Kestrix::ClientSDK::PlayerMessageList{message("a", "IapRedeemMessage"),
                                                                          message("a", "IapRedeemMessage"),
                                                                          message("b", "AttachableMessage")});
  RemoteManager::SendMessageCommand("OtherCommand",
                                    Kestrix::ClientSDK::PlayerMessageList{message("c", "IapRedeemMessage")});
  // Of the three messages in the first command, the repeated a and the attachable b are left out,
  // and c came under a command that is not read.
  EXPECT_EQ(iap->PendingIapRedeemMessageCount(), 1u);
  Frame();
  EXPECT_EQ(iap->PendingIapRedeemMessageCount(), 0u);
  EXPECT_EQ(Lines("Replay IAP message a   itemsCount:0"), 1u);

  // A purchase the server redeemed but whose answer was lost: its message
  // comes with the first pull of the next session.
  const int64_t energy = ClientBonusEnergy();
  // Put straight into the player's messages on the server, without a purchase. The two amounts
  // differ from the offer's 100, so the sum at the end can come only from these messages.
  auto one = s.Send(PlayerMessageCategory::IapRedeemMessage, Kestrix::BaseGame::PlayerMessageTypes::IapRedeem,
                    {{kEnergyItem, 30}});
  auto two = s.Send(PlayerMessageCategory::IapRedeemMessage, Kestrix::BaseGame::PlayerMessageTypes::IapRedeem,
                    {{kEnergyItem, 20}});
  int frame = 0;
  // Counts frames in the input step, so that the listener below can note the frame in which each
  // replay was logged.
  s.runtime->onInput.Add([&] { ++frame; });
  std::vector<std::pair<int, std::string>> replays;
  const int listener = engine::Log::AddListener([&](LogLevel, std::string_view message, std::string_view) {
    if (message.rfind("Replay IAP message ", 0) == 0) replays.emplace_back(frame, std::string(message));
  });
  // The new login brings the pull that delivers both messages.
  s.Login("iap-device");
  ASSERT_TRUE(Until([&] { return s.ServerClaimed(one->msgId) && s.ServerClaimed(two->msgId) && s.Idle(); }));
  // Taken away before the checks, so that later log lines add nothing to the list.
  engine::Log::RemoveListener(listener);
  ASSERT_EQ(replays.size(), 2u);
  EXPECT_EQ(replays[0].second, "Replay IAP message " + *one->msgId + "   itemsCount:1");
  EXPECT_EQ(replays[1].second, "Replay IAP message " + *two->msgId + "   itemsCount:1");
  // Both messages arrive together, so a loop that emptied the queue at once would log them in the
  // same frame.
  EXPECT_EQ(replays[1].first, replays[0].first + 1) << "one claim per frame, on successive frames";
  // 30 from the first message and 20 from the second, each claimed once.
  EXPECT_EQ(ClientBonusEnergy(), energy + 50);
  EXPECT_EQ(ServerBonusEnergy(), ClientBonusEnergy());
}

}  // namespace
