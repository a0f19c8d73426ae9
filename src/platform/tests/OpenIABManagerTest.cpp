#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "platform/kits/StoreKitStandIn.h"
#include "platform/purchase/GameConstants.h"
#include "platform/purchase/IAP.h"
#include "platform/purchase/OpenIABManager.h"

namespace {

using namespace Lanternfall::Platform;
using Result = OpenIABManager::IAPResult;

// The receipt service's list: one product the store does not sell ("ghost").
constexpr const char* kListed =
    R"([{"id":"gold","type":"consumable"},{"id":"key","type":"durable"},{"id":"vip","type":"subscription"},)"
    R"({"id":"ghost","type":"consumable"}])";

// What the store sells, one product ("stray") that the game does not list.
const char* const kCatalogue[] = {
    R"({"sku":"gold","itemType":"inapp","title":"Gold","priceValue":"0.5","currencyCode":"USD",)"
    R"("json":"{\"price\":\"€0.99\",\"price_amount_micros\":990000,\"price_currency_code\":\"EUR\"}"})",
    R"({"sku":"key","itemType":"inapp","title":"Key","priceValue":"2.99","currencyCode":"EUR"})",
    R"({"sku":"vip","type":"subs","title":"VIP","priceValue":"4.99","currencyCode":"EUR"})",
    R"({"sku":"stray","itemType":"inapp","title":"Stray","priceValue":"1","currencyCode":"EUR"})",
};

// Starts each test with a filled store and a new manager but without calling Init, so a test can
// first change the products or the way the store answers.
class OpenIABManagerTest : public ::testing::Test {
 public:
  OpenIABManagerTest() {
    StoreKitStandIn::Reset();
    StoreKitStandIn::SetUpStore();
    for (const char* product : kCatalogue) StoreKitStandIn::AddStoreProduct(product);
    NewManager();
  }
  // A fresh manager and product list; the earlier manager is destroyed.
  void NewManager() {
    // Null on the first call, from the constructor. Later the old manager goes before its
    // successor exists, and the list is parsed anew, so verified flags and store details written
    // into the earlier products are gone.
    if (object) engine::Object::DestroyImmediate(object);
    object = engine::GameObject::Create("IAP");
    manager = object->AddComponent<OpenIABManager>();
    products = *StoreProduct::FromTessaroJson(kListed);
  }
  ~OpenIABManagerTest() override { StoreKitStandIn::Reset(); }

  void Init() {
    manager->Init(
        products,
        [this](Result result, std::shared_ptr<StoreProduct> product, std::shared_ptr<StorePurchase> purchase,
               bool isRestore, bool isPending) {
          // Result, product id or a dash, then the flags: a purchase found in the store before any
          // launch reads "Successful gold restore pending", a refused launch "Failed -".
          std::string line = std::string(OpenIABManager::ToString(result)) + " " + (product ? *product->id : "-") +
                             (isRestore ? " restore" : "") + (isPending ? " pending" : "");
          EXPECT_EQ(product == nullptr, purchase == nullptr) << line;
          if (purchase) {
            EXPECT_EQ(purchase->sku, *product->id);
          }
          journal.push_back(line);
          lastPurchase = purchase;
          lastProduct = product;
        },
        [this](const OpenIABManager::Products& confirmed, const std::string& error) {
          // Number of products and error text: "init 4 []" after a success, "init 0 [Network
          // down]" after a failed query.
          journal.push_back("init " + std::to_string(confirmed.size()) + " [" + error + "]");
        });
  }
  // Returns the shared object, not a copy, so the fields the manager fills in can be checked and
  // lastProduct compared by pointer. An unknown id gives null.
  std::shared_ptr<StoreProduct> Listed(const std::string& id) {
    for (const auto& p : products)
      if (p->id == id) return p;
    return nullptr;
  }
  bool Called(const std::string& call) {
    for (const auto& c : StoreKitStandIn::calls())
      if (c == call) return true;
    return false;
  }
  // Empties the journal while returning it, so each check sees just what was heard since the one
  // before.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  engine::Engine engine;
  engine::ScreenHarness h{engine};
  engine::test::LogCapture log;
  engine::GameObject* object = nullptr;
  OpenIABManager* manager = nullptr;
  OpenIABManager::Products products;
  std::vector<std::string> journal;
  // Overwritten by each result, with null after a failure; a test that needs an earlier purchase
  // has to save it first.
  std::shared_ptr<StorePurchase> lastPurchase;
  std::shared_ptr<StoreProduct> lastProduct;
};

using Lines = std::vector<std::string>;

TEST_F(OpenIABManagerTest, SetUpHasTheStoreConfirmTheListedProducts) {
  Init();
  EXPECT_TRUE(Take().empty()) << "the store answers in a later frame";
  h.Step(3);
  EXPECT_EQ(Take(), Lines{"init 4 []"});
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "billingSupportedEvent"));
  // All four listed ids are sent, ghost too; stray is not asked for, as the game's list decides.
  EXPECT_EQ(StoreKitStandIn::calls(), (Lines{"init gold,key,vip,ghost", "queryInventory gold,key,vip,ghost"}));

  // The catalogue entry of gold has 0.5 USD outside and €0.99 inside its nested json, so price,
  // currency and text show which source was used.
  const StoreProduct& gold = *Listed("gold");
  EXPECT_TRUE(gold.verified);
  EXPECT_EQ(gold.type, "consumable") << "the listed type decides consumption";
  EXPECT_EQ(gold.itemtype, "inapp");
  EXPECT_EQ(gold.title, "Gold");
  EXPECT_FLOAT_EQ(gold.price, 0.99f) << "the store's details win over the plug-in's value";
  EXPECT_EQ(gold.currency_iso, "EUR");
  EXPECT_EQ(gold.formattedPrice, "€0.99");
  EXPECT_EQ(Listed("vip")->itemtype, "subs") << "the store's type where it has no item type";
  EXPECT_FALSE(Listed("ghost")->verified);
  // Ghost is still counted although the store does not know it; its verified flag tells the
  // difference.
  EXPECT_EQ(manager->AvailabeProducts().size(), 4u);

  const auto& options = StoreKitStandIn::options();
  EXPECT_EQ(options.checkInventoryTimeoutMs, 20000);
  EXPECT_EQ(options.discoveryTimeoutMs, 10000);
  EXPECT_FALSE(options.checkInventory);
  EXPECT_FALSE(options.verifyPurchases);
  EXPECT_EQ(options.storeSearchStrategy, StoreKitStandIn::StoreSearchStrategy::InstallerThenBestFit);
  ASSERT_EQ(options.storeKeys.count(StoreKitStandIn::kGooglePlay), 1u);
  EXPECT_EQ(options.storeKeys.at(StoreKitStandIn::kGooglePlay), GameConstants::Instance().GoogleStorePublicKey());

  h.Step(3);
  EXPECT_TRUE(Take().empty()) << "the init callback is called once";
}

TEST_F(OpenIABManagerTest, AnEmptyListAsksTheInventoryOfEveryProduct) {
  // With no ids to name, the query is recorded without arguments, and init still succeeds with 0
  // products and no error.
  products.clear();
  Init();
  h.Step(3);
  EXPECT_EQ(Take(), Lines{"init 0 []"});
  EXPECT_TRUE(Called("queryInventory"));
}

TEST_F(OpenIABManagerTest, AFailedSetUpTellsTheErrorAndALaterAnswerStillCompletesIt) {
  const struct {
    const char* name;
    bool store;
    const char* error;
    const char* logLine;
  } cases[] = {
      {"billing not supported", false, StoreKitStandIn::kNoStore, "billingNotSupportedEvent: no store on this device"},
      {"inventory query failed", true, "Network down", "queryInventoryFailedEvent: Network down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // After Reset there is no store, so the first case just leaves SetUpStore out.
    StoreKitStandIn::Reset();
    NewManager();
    for (const char* product : kCatalogue) StoreKitStandIn::AddStoreProduct(product);
    if (c.store) StoreKitStandIn::SetUpStore();
    // Armed in both cases, yet the first one reports the missing store and not this error.
    StoreKitStandIn::FailNextInventoryQuery("Network down");
    Init();
    h.Step(4);
    EXPECT_EQ(Take(), Lines{"init 0 [" + std::string(c.error) + "]"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.logLine));
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_FALSE(Listed("gold")->verified);
  }
  // The store answers again (a second query of the plug-in): the kept callback hears it.
  StoreKitStandIn::QueryInventory();
  // The failure was used up by the last case's own query, so this one succeeds.
  h.Step(2);
  EXPECT_EQ(Take(), Lines{"init 4 []"});
  EXPECT_TRUE(manager->IsInitialized());
}

TEST_F(OpenIABManagerTest, WithoutSkuMapSetUpNeverEndsAndEveryLaunchFails) {
  // An answer without the product map neither completes nor fails the set-up, so the manager stays
  // in between for all ten frames.
  StoreKitStandIn::LeaveOutSkuMap(true);
  Init();
  h.Step(10);
  EXPECT_TRUE(Take().empty()) << "no init callback";
  EXPECT_FALSE(manager->IsInitialized());
  manager->Purchase(Listed("gold"));
  // No frame is stepped before this check: the refusal reaches the callback inside Purchase
  // itself.
  EXPECT_EQ(Take(), Lines{"Failed -"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The product gold is not found on the native store"));
  EXPECT_FALSE(Called("purchaseProduct gold"));
}

TEST_F(OpenIABManagerTest, PurchasesTheStoreStillHoldsComeBackAsRestoredBeforeAnyLaunch) {
  // Both are held before Init, so they come with the first inventory. Gold is reported after the
  // init line; stray is not in the game's list and only leaves an error in the log.
  auto held = StoreKitStandIn::HoldPurchase("gold");
  StoreKitStandIn::HoldPurchase("stray");
  Init();
  h.Step(3);
  EXPECT_EQ(Take(), (Lines{"init 4 []", "Successful gold restore pending"}));
  ASSERT_NE(lastPurchase, nullptr);
  EXPECT_EQ(lastPurchase->token, held->token);
  EXPECT_EQ(lastPurchase->orderId, held->orderId);
  EXPECT_EQ(lastPurchase->purchaseTime, held->purchaseTime);
  EXPECT_EQ(lastPurchase->originalJson, held->originalJson);
  EXPECT_EQ(lastProduct, Listed("gold"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "_purchaseCallback (IAPResult.Successful, purchaseRef, purchase, false);"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "purchaseSucceededEvent error: cannot find productstray"));
}

TEST_F(OpenIABManagerTest, LaunchesGoToTheStoreByTypeAndReportTheStoresPurchase) {
  Init();
  h.Step(3);
  Take();
  const struct {
    const char* id;
    const char* call;
  } cases[] = {{"gold", "purchaseProduct gold"}, {"key", "purchaseProduct key"}, {"vip", "purchaseSubscription vip"}};
  // Consumable and durable share purchaseProduct, the subscription takes purchaseSubscription.
  // Purchases launched here carry neither restore nor pending in the journal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    manager->Purchase(Listed(c.id));
    EXPECT_TRUE(Called(c.call));
    EXPECT_TRUE(Take().empty()) << "the store answers in a later frame";
    h.Step(2);
    EXPECT_EQ(Take(), Lines{"Successful " + std::string(c.id)});
    EXPECT_EQ(lastProduct, Listed(c.id));
    EXPECT_EQ(lastPurchase->developerPayload, "");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "purchaseSucceededEvent: StorePurchase{"));
}

TEST_F(OpenIABManagerTest, AStoreFailureIsCancelledOnlyForTheExactCancelMessage) {
  Init();
  h.Step(3);
  Take();
  const struct {
    int code;
    const char* message;
    const char* result;
  } cases[] = {
      {1, "Transaction cancelled", "Cancelled -"},
      {1, "transaction cancelled", "Failed -"},
      {1, "Transaction cancelled.", "Failed -"},
      {6, "Error", "Failed -"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The first three rows share code 1 and differ only in a capital letter or a final full stop,
    // so it is the message that decides between Cancelled and Failed.
    StoreKitStandIn::FailNextPurchase(c.code, c.message);
    manager->Purchase(Listed("gold"));
    h.Step(2);
    EXPECT_EQ(Take(), Lines{c.result});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("purchaseFailedEvent: ") + c.message));
  }
  // A consumable bought and not consumed yet cannot be bought again.
  manager->Purchase(Listed("gold"));
  // The first purchase has to be reported before the second starts, so that the store already
  // holds gold by then.
  h.Step(2);
  manager->Purchase(Listed("gold"));
  h.Step(2);
  EXPECT_EQ(Take(), (Lines{"Successful gold", "Failed -"}));
}

TEST_F(OpenIABManagerTest, ALaunchOfAnUntypedOrUnconfirmedProductFailsWithoutReachingTheStore) {
  Init();
  h.Step(3);
  Take();
  // A copy, so emptying the type leaves the shared gold entry intact.
  auto untyped = std::make_shared<StoreProduct>(*Listed("gold"));
  untyped->type = "";
  const struct {
    const char* name;
    std::shared_ptr<StoreProduct> product;
    const char* logLine;
  } cases[] = {
      {"empty type", untyped, "StoreProduc::type has to be filled."},
      {"no product", nullptr, "StoreProduc::type has to be filled."},
      {"not confirmed by the store", Listed("ghost"), "The product ghost is not found on the native store"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t calls = StoreKitStandIn::calls().size();
    manager->Purchase(c.product);
    EXPECT_EQ(Take(), Lines{"Failed -"}) << "at once";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logLine));
    EXPECT_EQ(StoreKitStandIn::calls().size(), calls);
  }
  // Refused launches do not count: a purchase the store reports now is a restored one.
  StoreKitStandIn::DeliverPurchase("key");
  h.Step(2);
  EXPECT_EQ(Take(), Lines{"Successful key restore pending"});
}

TEST_F(OpenIABManagerTest, AfterTheFirstLaunchOfTheRunNoReportedPurchaseCountsAsRestored) {
  Init();
  h.Step(3);
  StoreKitStandIn::DeliverPurchase("gold");
  h.Step(2);
  manager->Purchase(Listed("key"));
  h.Step(2);
  // Nobody launched vip, but key was launched before, so the result has neither flag: the switch
  // is one for all products, not one per product.
  StoreKitStandIn::DeliverPurchase("vip");
  h.Step(2);
  EXPECT_EQ(Take(), (Lines{"init 4 []", "Successful gold restore pending", "Successful key", "Successful vip"}));
}

TEST_F(OpenIABManagerTest, APurchaseReportedBeforeSetUpEndsWaitsForIt) {
  StoreKitStandIn::LeaveOutSkuMap(true);
  Init();
  h.Step(3);
  // The purchase is held back rather than refused: five frames bring neither a success nor a
  // failure.
  StoreKitStandIn::DeliverPurchase("gold");
  h.Step(5);
  EXPECT_TRUE(Take().empty());
  StoreKitStandIn::LeaveOutSkuMap(false);
  // With the product map this answer ends the set-up and lets the waiting purchase go, after the
  // init line. A listener can thus hear the same purchase twice.
  StoreKitStandIn::QueryInventory();
  h.Step(3);
  // The held gold comes once from the wait and once from the inventory's purchase list.
  EXPECT_EQ(Take(), (Lines{"init 4 []", "Successful gold restore pending", "Successful gold restore pending"}));
}

TEST_F(OpenIABManagerTest, OnlyConsumablesAreConsumed) {
  Init();
  h.Step(3);
  manager->Purchase(Listed("gold"));
  h.Step(2);
  auto gold = lastPurchase;
  manager->Purchase(Listed("key"));
  h.Step(2);
  auto key = lastPurchase;
  ASSERT_EQ(StoreKitStandIn::heldPurchases().size(), 2u);

  // Both go through the same call, but the held purchases fall from 2 to 1 and key is the one
  // left.
  manager->FinishTransaction(gold, Listed("gold"));
  manager->FinishTransaction(key, Listed("key"));
  h.Step(2);
  EXPECT_TRUE(Called("finishTransaction key")) << "handed to the store, which keeps a durable";
  ASSERT_EQ(StoreKitStandIn::heldPurchases().size(), 1u);
  EXPECT_EQ(StoreKitStandIn::heldPurchases()[0]->sku, "key");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "consumePurchaseSucceededEvent: StorePurchase{"));

  // Gold is already consumed and this second finish is made to fail; that shows in the log but not
  // in the journal.
  StoreKitStandIn::FailNextConsume("Consume failed");
  manager->FinishTransaction(gold, Listed("gold"));
  h.Step(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "consumePurchaseFailedEvent: Consume failed"));
  EXPECT_EQ(Take(), (Lines{"init 4 []", "Successful gold", "Successful key"})) << "consumption reports nothing";
}

TEST_F(OpenIABManagerTest, RestoredTransactionsAreDeliveredAsRestored) {
  Init();
  h.Step(3);
  Take();
  // Held after the set-up's query, so it is the restore that brings them to the manager.
  StoreKitStandIn::HoldPurchase("vip");
  StoreKitStandIn::HoldPurchase("stray");
  manager->RestoreTransaction();
  h.Step(3);
  EXPECT_EQ(Take(), Lines{"Successful vip restore pending"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "transactionRestoredEvent: StorePurchase{"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "transactionRestoredEvent error: cannot find productstray"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "purchaseSucceededEvent: Restore transactions succeeded"));

  manager->SetPromotionOrder({"vip", "gold"});
  manager->SetPromotionVisibility("vip", false);
  EXPECT_TRUE(Called("setPromotionOrder vip,gold"));
  EXPECT_TRUE(Called("setPromotionVisibility vip false"));
}

TEST_F(OpenIABManagerTest, ADisabledOrDestroyedManagerHearsNothing) {
  Init();
  h.Step(3);
  Take();
  object->SetActive(false);
  // Delivered and stepped through while the object is inactive, the event is lost and not saved
  // up: gold is still missing after the object is active again.
  StoreKitStandIn::DeliverPurchase("gold");
  h.Step(3);
  EXPECT_TRUE(Take().empty());
  object->SetActive(true);
  StoreKitStandIn::DeliverPurchase("key");
  h.Step(3);
  EXPECT_EQ(Take(), Lines{"Successful key restore pending"});
}

TEST_F(OpenIABManagerTest, WaitingRoutinesEndWithTheirManager) {
  StoreKitStandIn::LeaveOutSkuMap(true);
  Init();
  h.Step(3);
  // Leaves a purchase waiting for a set-up that has not ended when the object is destroyed.
  StoreKitStandIn::DeliverPurchase("gold");
  h.Step(2);
  engine::Object::Destroy(object);
  object = nullptr;
  h.Step(2);
  StoreKitStandIn::LeaveOutSkuMap(false);
  // This answer would have released the waiting gold. With the manager gone, neither gold nor the
  // new vip purchase reaches the callbacks, although the fixture they write to still exists.
  StoreKitStandIn::QueryInventory();
  StoreKitStandIn::DeliverPurchase("vip");
  h.Step(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(OpenIABManagerTest, WithoutAPurchaseCallbackAPurchaseIsLoggedAndDropped) {
  // Both callbacks may be null: the set-up completes all the same.
  manager->Init(products, nullptr, nullptr);
  h.Step(3);
  EXPECT_TRUE(manager->IsInitialized());
  StoreKitStandIn::DeliverPurchase("gold");
  h.Step(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "_purchaseCallback is null."));
  // The store did not confirm ghost, so this takes the refusal path with a null callback; the
  // check is that the call returns.
  manager->Purchase(Listed("ghost"));
}

TEST_F(OpenIABManagerTest, UnreadableInventoryAnswersAreReportedAndSkipped) {
  // Keeps the set-up open, so that answers can be fed in by hand and the last row can still
  // complete it.
  StoreKitStandIn::LeaveOutSkuMap(true);
  Init();
  h.Step(3);
  ASSERT_TRUE(Take().empty());
  // In this order: the last one ends the set-up.
  const struct {
    const char* answer;
    const char* heard;  // the start of what the callbacks heard, or none
    const char* logLine;
  } cases[] = {
      {"garbage", "init 0 [the store's inventory is no JSON", "queryInventorySucceededEvent: the store's inventory is no JSON"},
      {R"({"purchaseMap":[["gold","no brace"],5,["gold","inapp:{\"sku\":\"gold\",\"purchaseTime\":\"soon\"}"]]})", nullptr,
       "the held purchase of gold cannot be read"},
      {R"({"purchaseMap":[["gold","no brace"]]})", nullptr, "a \"purchaseMap\" entry is no [id, purchase] pair"},
      {R"({"purchaseMap":"nope"})", nullptr, "\"purchaseMap\" is no list"},
      {R"({"skuMap":[["gold","{bad"],["key"],["key","{\"sku\":\"key\",\"title\":\"Key\"}"]]})", "init 4 []",
       "the store's product gold cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Invoked directly, so the manager handles the answer before this returns and Take needs no
    // frame ahead of it.
    StoreKitStandIn::queryInventorySucceededEvent().Invoke(c.answer);
    Lines heard = Take();
    if (c.heard) {
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].rfind(c.heard, 0), 0u) << heard[0];
    } else {
      EXPECT_TRUE(heard.empty()) << heard[0];
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logLine));
  }
  // In the last row the gold entry is broken and one key entry has no product, yet the good key
  // entry is taken over. The 4 in its init line counts listed products, not confirmed ones.
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_FALSE(Listed("gold")->verified);
  EXPECT_TRUE(Listed("key")->verified);
  EXPECT_EQ(Listed("key")->title, "Key");
}

TEST_F(OpenIABManagerTest, PurchaseSecretsNeverReachTheLog) {
  Init();
  h.Step(3);
  manager->Purchase(Listed("gold"));
  h.Step(2);
  ASSERT_NE(lastPurchase, nullptr);
  manager->FinishTransaction(lastPurchase, Listed("gold"));
  h.Step(2);
  // By now the log covers set-up, purchase and consumption, whose event lines print the purchase,
  // so this guards the text form of a purchase as well.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.message.find(lastPurchase->token), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(lastPurchase->signature), std::string::npos) << line.message;
  }
}

TEST_F(OpenIABManagerTest, ThePurchaseOrchestratorCarriesTheWrapper) {
  // The wrapper sits on the orchestrator's own game object, so the two share its active state and
  // its lifetime.
  IAP* iap = IAP::Instance();
  ASSERT_NE(iap->openIAB(), nullptr);
  EXPECT_EQ(iap->openIAB()->gameObject(), iap->gameObject());
}

}  // namespace
