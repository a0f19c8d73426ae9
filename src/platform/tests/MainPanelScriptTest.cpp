#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Label.h"
#include "game/facade/FacadeServices.h"
#include "platform/kits/StoreKitStandIn.h"
#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/purchase/MainPanelScript.h"
#include "platform/purchase/UserInventory.h"
#include "platform/tests/TessaroServiceStandIn.h"

namespace {

using namespace Lanternfall::Platform;
using engine::LogLevel;
using Lines = std::vector<std::string>;

// The order counts: the panel makes its buttons in this order, so gold is button 0 and vip is
// button 1 in the tests.
constexpr const char* kListed = R"([{"id":"gold","type":"consumable"},{"id":"vip","type":"subscription"}])";

// Keeps each URL instead of opening it, so a test can compare the whole list.
class RecordingPlatform final : public Lanternfall::Data::IPlatformServices {
 public:
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  std::string ServicesDeviceId() override { return "device"; }
  std::vector<std::string> opened;
};

// The panel in its test scene: a product button template, the container of
// the product buttons and the log label; the store and the receipt service
// stand in, the inventory keeps its preferences in a folder of the test.
class MainPanelScriptTest : public ::testing::Test {
 public:
  // The persistent folder is set before the preferences are reloaded and the old inventory is
  // dropped, so an inventory created later starts from this test's folder.
  MainPanelScriptTest() {
    engine::DataFolders::SetPersistent(dir.path());
    engine::PlayerPrefs::Reload();
    UserInventory::DeleteInstance();
    StoreKitStandIn::Reset();
    StoreKitStandIn::SetUpStore();
    StoreKitStandIn::AddStoreProduct(
        R"({"sku":"gold","itemType":"inapp","title":"Gold","priceValue":"0.99","currencyCode":"EUR"})");
    // Unlike gold, vip has its price details in a nested JSON string; the introductoryPrice of
    // $0.99 in it is what the init test expects on the screen.
    StoreKitStandIn::AddStoreProduct(
        R"({"sku":"vip","type":"subs","title":"VIP","json":"{\"price\":\"$4.99\",\"price_currency_code\":\"USD\",)"
        R"(\"introductoryPrice\":\"$0.99\",\"introductoryPriceCycles\":3,\"introductoryPricePeriod\":\"P1M\"}"})");
    VantServicesKitStandIn::Reset();
    VantServicesKitStandIn::SetDeviceId("panel-device");
    service.productList.body = kListed;

    engine::GameObject* buttonTemplate = engine::GameObject::Create("ProductButton");
    buttonTemplate->AddComponent<engine::Button>();
    engine::GameObject* caption = engine::GameObject::Create("Text");
    caption->transform()->SetParent(buttonTemplate->transform());
    caption->AddComponent<engine::Label>();
    // The template is inactive, yet the first button made from it is expected to be active, so the
    // panel has to switch its copies on.
    buttonTemplate->SetActive(false);
    list = engine::GameObject::Create("ProductList");
    engine::GameObject* log = engine::GameObject::Create("Log");
    label = log->AddComponent<engine::Label>();

    engine::GameObject* object = engine::GameObject::Create("MainPanel");
    panel = object->AddComponent<MainPanelScript>();
    panel->productButtonTemplate = buttonTemplate;
    panel->logText = label;
    panel->productList = list->transform();
    engine.Tick();
  }
  // This body runs before the members are destroyed, so the temporary folder still exists here.
  // The facade is reset too, because one test puts its own platform there.
  ~MainPanelScriptTest() override {
    StoreKitStandIn::Reset();
    VantServicesKitStandIn::Reset();
    UserInventory::DeleteInstance();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetPersistent({});
    Lanternfall::Data::FacadeServices::Reset();
  }

  // The on-screen log, oldest line first, without the times.
  Lines Screen() {
    Lines lines;
    static const std::regex line(R"((\d\d):(\d\d):(\d\d):  ([^\n]*)\n?)");
    const std::string& text = label->text();
    // The label has its newest line on top, so each match goes in at the front. A text of
    // "02:10:05:  B", then "02:10:04:  A" gives A, B, and back() is the latest line.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
      EXPECT_LE(std::stoi((*it)[1]), 12) << "a 12-hour clock";
      lines.insert(lines.begin(), (*it)[4]);
    }
    return lines;
  }
  bool Shows(const std::string& text) {
    for (const auto& l : Screen())
      if (l == text) return true;
    return false;
  }
  // A matching line still on the screen from before satisfies the wait at once, so the text has to
  // be a new one.
  bool RunUntilShown(const std::string& text) {
    return service.RunUntil(engine, [&] { return Shows(text); });
  }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a panel
  // that is not initialised.
  void InitPanel() {
    panel->InitButton();
    ASSERT_TRUE(RunUntilShown("...Initialized."));
  }
  Lines ButtonCaptions() {
    Lines captions;
    for (engine::Transform* child : list->transform()->children())
      captions.push_back(child->gameObject()->GetComponentInChildren<engine::Label>()->text());
    return captions;
  }
  engine::Button* ProductButton(size_t index) {
    return list->transform()->children().at(index)->gameObject()->GetComponent<engine::Button>();
  }
  bool StoreCalled(const std::string& call) {
    for (const auto& c : StoreKitStandIn::calls())
      if (c == call) return true;
    return false;
  }

  engine::test::TempDir dir;
  engine::Engine engine;
  Lanternfall::Platform::test::TessaroServiceStandIn service;
  engine::test::LogCapture log;
  engine::GameObject* list = nullptr;
  engine::Label* label = nullptr;
  MainPanelScript* panel = nullptr;
};

TEST_F(MainPanelScriptTest, InitAsksTheDevelopmentHostAndMakesAButtonPerProduct) {
  // The second press comes while the first is still at work and only adds the wait line. All three
  // presses of this test together make one request.
  panel->InitButton();
  panel->InitButton();
  EXPECT_TRUE(label->text().ends_with(":  Initialization..")) << "the oldest line has no line end of its own";
  EXPECT_EQ(Screen(), (Lines{"Initialization..", "Please wait for initialization to finish."}));
  ASSERT_TRUE(RunUntilShown("...Initialized."));
  panel->InitButton();
  EXPECT_TRUE(panel->isInit());
  EXPECT_TRUE(Shows("TessaroProductCallback : Success."));
  EXPECT_TRUE(Shows("Introductory price found for vip : $0.99"));
  EXPECT_EQ(Screen().back(), "Already init.");
  EXPECT_EQ(ButtonCaptions(), (Lines{"gold", "vip"}));
  EXPECT_TRUE(list->transform()->children().at(0)->gameObject()->activeSelf());
  auto requests = service.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/dev/store/v2/packs.php");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "...Initialized.")) << "the platform log gets every line";
}

TEST_F(MainPanelScriptTest, ActionsBeforeInitAskForIt) {
  struct Case {
    const char* name;
    void (MainPanelScript::*action)();
  };
  const Case cases[] = {
      {"purchase", &MainPanelScript::PurchaseButton},
      {"restore", &MainPanelScript::RestoreButton},
      {"infos", &MainPanelScript::InfosButton},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (panel->*c.action)();
    EXPECT_EQ(Screen().back(), "Init first.");
  }
  panel->SelectItem("gold");
  EXPECT_EQ(Screen().back(), "Init first.");
  // The inventory is no case of the table because it needs no init: it answers with its own empty
  // message.
  panel->InventoryButton();
  EXPECT_EQ(Screen().back(), "Inventory is empty");
  EXPECT_TRUE(StoreKitStandIn::calls().empty());
}

TEST_F(MainPanelScriptTest, AFailedProductListIsShownAndInitCanBeTriedAgain) {
  service.productList.status = 503;
  panel->InitButton();
  // Waits for the start line and the error line by count, because the end of the error text is not
  // fixed here; the next check compares only its beginning.
  ASSERT_TRUE(service.RunUntil(engine, [&] { return Screen().size() >= 2; }));
  EXPECT_EQ(Screen().back().rfind("TessaroProductCallback : Error : Error : ", 0), 0u) << Screen().back();
  EXPECT_FALSE(panel->isInit());
  service.productList.status = 200;
  panel->InitButton();
  ASSERT_TRUE(RunUntilShown("...Initialized."));
}

TEST_F(MainPanelScriptTest, SelectionByButtonAndById) {
  InitPanel();
  ProductButton(1)->Press();
  EXPECT_EQ(Screen().back(), "SelectedItem : vip");
  ASSERT_TRUE(panel->selectedProduct());
  EXPECT_EQ(panel->selectedProduct()->id, "vip");
  panel->InfosButton();
  EXPECT_EQ(Screen().back(), panel->selectedProduct()->ToString());
  // An unknown id clears the selection instead of keeping vip, so the actions after it ask for a
  // product.
  panel->SelectItem("ghost");
  EXPECT_EQ(Screen().back(), "item : ghost not found, SelectedItem set to null");
  EXPECT_EQ(panel->selectedProduct(), nullptr);
  panel->InfosButton();
  EXPECT_EQ(Screen().back(), "Select a product first.");
  panel->PurchaseButton();
  // The purchase line is written before the selection is checked, so both lines appear, in this
  // order.
  Lines screen = Screen();
  EXPECT_EQ(Lines(screen.end() - 2, screen.end()), (Lines{"Purchase ..", "Select a product first."}));
}

TEST_F(MainPanelScriptTest, AValidatedPurchaseIsOwnedAndConsumed) {
  InitPanel();
  ProductButton(0)->Press();
  panel->PurchaseButton();
  ASSERT_TRUE(RunUntilShown("Purchase Successful, receipt validated, product added to user inventor."));
  EXPECT_TRUE(Shows("Purchase Successful, sending receipt to Tessaro ..."));
  auto receipt = service.Requests().back();
  EXPECT_EQ(receipt.path, "/dev/partners/google/");
  EXPECT_EQ(receipt.params.find("deviceid")->second, "panel-device");
  // Awaited separately, as the success line alone does not show that the store has been told to
  // finish.
  ASSERT_TRUE(service.RunUntil(engine, [&] { return StoreCalled("finishTransaction gold"); }));

  panel->InventoryButton();
  Lines screen = Screen();
  EXPECT_EQ(Lines(screen.end() - 3, screen.end()),
            (Lines{">>>> Inventory <<<<", "gold(x1) | valdiated :True", "-------------------"}));
}

TEST_F(MainPanelScriptTest, ARefusedReceiptIsKeptUnvalidatedAndNotConsumed) {
  // The panel builds its error line from code_str and id, while the renewal status goes to the
  // platform log.
  service.receipt.body = R"({"code_str":"INVALID","id":"4","renewal_data":{"status":"expired"}})";
  InitPanel();
  panel->SelectItem("gold");
  panel->PurchaseButton();
  ASSERT_TRUE(RunUntilShown("Tessaro Receip error : code_str : INVALID, id : 4."));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[TessaroReceipt] Renewable data is : expired"));
  // Gives a late finishTransaction some frames to appear before its absence is checked.
  for (int i = 0; i < 5; ++i) engine.Tick();
  EXPECT_FALSE(StoreCalled("finishTransaction gold"));
  panel->InventoryButton();
  // The last line is the closing rule, so the entry is the one before it: the product stays in the
  // inventory, marked as not validated.
  EXPECT_EQ(Screen().end()[-2], "gold(x1) | valdiated :False");
}

TEST_F(MainPanelScriptTest, StoreFailureSendsNoReceipt) {
  InitPanel();
  StoreKitStandIn::FailNextPurchase(6, "Error");
  panel->SelectItem("gold");
  panel->PurchaseButton();
  ASSERT_TRUE(RunUntilShown("Purchase Failed."));
  EXPECT_EQ(service.Requests().size(), 1u) << "only the product list";
}

TEST_F(MainPanelScriptTest, RestoreAndSubscriptionPage) {
  auto platform = std::make_shared<RecordingPlatform>();
  // The test keeps its own pointer to the platform, to read the recorded URLs after the panel has
  // used it through the facade.
  Lanternfall::Data::FacadeServices::Current().platform = platform;
  InitPanel();
  panel->RestoreButton();
  EXPECT_EQ(Screen().back(), "RestoreTransaction ..");
  EXPECT_TRUE(StoreCalled("restoreTransactions"));
  panel->ManageSubscriptionsButton();
  EXPECT_EQ(Screen().back(), "ManageSubscriptions ..");
  EXPECT_EQ(platform->opened, Lines{MainPanelScript::SubscriptionsPage});
}

}  // namespace
