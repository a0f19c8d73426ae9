// Local play sells energy: the game server in-process serves the shipped
// shop, the store stand-in sells the shipped catalogue and the host's own
// receipt service validates it, so the shop the story opens shows prices and
// a purchase grants the energy on both sides.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FreshGame.h"
#include "app/host/GameBoot.h"
#include "app/host/GameHost.h"
#include "app/host/LocalStore.h"
#include "engine/core/Engine.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "game/data/PlayerSave.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/facade/DataCenter.h"
#include "game/facade/RemoteManager.h"
#include "platform/kits/StoreKitStandIn.h"
#include "platform/purchase/IAP.h"
#include "platform/purchase/TessaroSettings.h"
#include "platform/purchase/UserInventory.h"
#include "server/GameServer.h"
#include "server/ReceiptServiceStandIn.h"
#include "story/graph/Story.h"

namespace {

using Lanternfall::App::GameHost;
using Lanternfall::App::GameOptions;
using Lanternfall::App::LocalStore;

// Holds copies of the label texts, because they are compared after the run, when the screen
// harness is gone.
struct ShownItem {
  std::string title;
  std::string price;
};

// A headless run of the built game in a data folder of its own.
GameOptions Headless(const std::filesystem::path& dataDir) {
  GameOptions options;
  options.headless = true;
  options.dataDir = dataDir;
  options.contentDir = LNF_BUILD_DATA_DIR;
  return options;
}

// Starts each test from fresh process state and without the purchase and inventory singletons.
// They are deleted again afterwards, so a purchase made here does not reach a later test in the
// same binary.
class LocalShopTest : public ::testing::Test {
 public:
  LocalShopTest() {
    app_test::FreshGame();
    Lanternfall::Platform::IAP::DeleteInstance();
    Lanternfall::Platform::UserInventory::DeleteInstance();
  }
  ~LocalShopTest() override {
    Lanternfall::Platform::IAP::DeleteInstance();
    Lanternfall::Platform::UserInventory::DeleteInstance();
  }
};

// Reads the balance from the in-process server's own profile, not through the client's copy. Any
// missing link, such as no profile id yet, no local server or no save record, gives -1, which
// stays distinct from a real balance of 0.
int64_t ServerBonusEnergy(GameHost& host) {
  auto* context = Lanternfall::RemoteManager::Instance()->DataContext();
  if (!context || !context->ProfileId || !host.localServer()) return -1;
  auto profile = host.localServer()->server().Service().Profile(*context->ProfileId);
  if (!profile || !profile->gameData) return -1;
  const auto* record = profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
  auto save = record ? std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*record) : nullptr;
  return save ? save->currentBonusEnergy : -1;
}

TEST_F(LocalShopTest, TheShopTheStoryOpensShowsTheOffersAndAPurchaseGrantsTheEnergyOnBothSides) {
  engine::test::TempDir data;
  GameOptions options = Headless(data.path());
  // A frame never reached: the pictures' renderer is made, and the shop's picture is kept.
  options.frameShots.push_back({options.maxFrames + 1, data.path() / "never.png"});
  const std::filesystem::path picture = std::filesystem::path(LNF_ARTIFACT_DIR) / "local-shop.png";
  std::filesystem::create_directories(picture.parent_path());
  bool pictured = false;
  std::ostringstream out;
  GameHost host(options, out);
  host.Prepare();

  // The script is a state machine stepped once at the end of each frame. A case that lacks
  // something on screen returns and tries again in the next frame. The locals around it carry
  // results from one step to the next and on to the checks after the run.
  enum class Step { Playing, ShopOpen, EarlyBird, EarlyBirdClosing, Buying, Done } step = Step::Playing;
  std::string earlyBirdPrice, earlyBirdPrevious;
  std::vector<ShownItem> shown;
  int64_t before = -1, after = -1, serverBefore = -1, server = -1;
  int64_t giveUpAt = 0;
  std::unique_ptr<engine::ScreenHarness> screen;
  engine::Vector2 at{};
  // Answers true until the script is done. Running past the deadline also sets Done, so a shop
  // step that stalls does not hold the run open, and the checks below report what is missing.
  host.holdFinish = [&] { return step != Step::Done; };

  const int code = host.Run([&](GameHost& h) {
    // The harness needs the host's engine, so it is made in this callback. The listener is added
    // before BootGame, so the script is in place before the game starts.
    screen = std::make_unique<engine::ScreenHarness>(h.engine(), GameHost::kWidth, GameHost::kHeight);
    h.engine().onEndOfFrame.Add([&] {
      // Fetched anew each frame, because there may be no save early on. Playing moves on only with
      // a save and its writer present; the later steps rely on that and use it unchecked.
      auto save = Lanternfall::Data::DataCenter::Instance().PlayerSave();
      switch (step) {
        case Step::Playing:
          // Once the episode plays, the player's energy is spent.
          if (!Framework::Story::activeStory() || !Framework::Story::activeStory()->isExecuting()) return;
          if (!save || !save->Writer()) return;
          // Ordinary and bonus energy both go to zero, so the story itself runs out and opens the
          // shop.
          save->Writer()->currentEnergy = 0;
          save->Writer()->currentBonusEnergy = 0;
          step = Step::ShopOpen;
          // One deadline of 3000 frames is shared by all the steps from here on; no later step
          // renews it.
          giveUpAt = h.frame() + 3000;
          return;
        case Step::ShopOpen: {
          if (h.frame() > giveUpAt) step = Step::Done;
          if (!screen->IsActive("IAPCanvas")) return;
          // Rows are gathered in a local list and handed over only when all three have a price, so
          // shown is either empty or complete.
          std::vector<ShownItem> items;
          for (int i = 0; i < 3; ++i) {
            const std::string item = "IAPCanvas/Panel/Item" + std::to_string(i);
            if (!screen->IsActive(item + "/Price")) return;  // the prices come with the product list
            items.push_back({screen->LabelText(item + "/Title"), screen->LabelText(item + "/Price")});
          }
          // If the early-bird button is not up yet, this step runs again in the next frame and
          // overwrites both the rows and the picture.
          shown = items;
          pictured = h.SaveFrame(picture);
          // The early-bird offer first: its own slot, and the large pack's price as the one before.
          if (!screen->IsActive("IAPCanvas/Panel/EarlyBirdButton") ||
              !screen->ScreenCenterOf("IAPCanvas/Panel/EarlyBirdButton", at))
            return;
          h.input().Tap(at);
          step = Step::EarlyBird;
          return;
        }
        case Step::EarlyBird:
          if (h.frame() > giveUpAt) step = Step::Done;
          if (!screen->IsActive("EarlyBirdCanvas/Panel/Price") || !screen->IsActive("EarlyBirdCanvas/Panel/PrevPrice"))
            return;
          earlyBirdPrice = screen->LabelText("EarlyBirdCanvas/Panel/Price");
          earlyBirdPrevious = screen->LabelText("EarlyBirdCanvas/Panel/PrevPrice");
          if (!screen->ScreenCenterOf("EarlyBirdCanvas/Panel/CloseButton", at)) return;
          h.input().Tap(at);
          step = Step::EarlyBirdClosing;
          return;
        case Step::EarlyBirdClosing:
          if (h.frame() > giveUpAt) step = Step::Done;
          // The early-bird canvas must be gone first, or the next tap could land on it instead of
          // on the shop behind it.
          if (screen->IsActive("EarlyBirdCanvas")) return;
          // Taken just before the purchase tap, so the difference measured later is the purchase
          // and not the drain.
          before = save->currentBonusEnergy();
          // The drain above was the client's alone: the server is compared with itself.
          serverBefore = ServerBonusEnergy(h);
          // The medium pack's button, tapped as the player would.
          if (!screen->ScreenCenterOf("IAPCanvas/Panel/Item1/Button", at)) return;
          h.input().Tap(at);
          step = Step::Buying;
          return;
        case Step::Buying:
          if (h.frame() > giveUpAt) step = Step::Done;
          // An unchanged balance means the purchase is still under way.
          if (save->currentBonusEnergy() == before) return;
          after = save->currentBonusEnergy();
          // The claim's batch reaches the server a few frames later.
          server = ServerBonusEnergy(h);
          // Gains are compared, not totals, because the server may hold more: a server going from
          // 50 to 350 matches a client going from 0 to 300. Past the deadline the step ends with
          // whatever the server has, and the check after the run decides.
          if (server - serverBefore != after - before && h.frame() <= giveUpAt) return;
          step = Step::Done;
          return;
        case Step::Done:
          return;
      }
    });
    return Lanternfall::App::BootGame(h);
  });
  // The harness works on the host's engine, so it is released while the host still exists.
  screen.reset();
  EXPECT_EQ(code, 0);
  const std::string events = out.str();
  // Shows that the shop came up because the story ran out of energy.
  ASSERT_NE(events.find("OUT OF ENERGY\n"), std::string::npos) << events;
  // Must stop the test on failure, since the loop below indexes three rows.
  ASSERT_EQ(shown.size(), 3u) << "the shop never showed its prices";
  EXPECT_TRUE(pictured) << picture;
  EXPECT_EQ(earlyBirdPrice, "$1.99");
  EXPECT_EQ(earlyBirdPrevious, "$3.99");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"100", "$0.99"}, {"300", "$2.49"}, {"500", "$3.99"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    // The title only has to contain the amount, while the price must match exactly.
    EXPECT_NE(shown[i].title.find(expected[i].first), std::string::npos) << shown[i].title;
    EXPECT_EQ(shown[i].price, expected[i].second);
  }
  EXPECT_EQ(after, before + 300) << "the medium pack's energy reached the player";
  // A start of -1 means the server's record was not found, and a gain counted from it would prove
  // nothing.
  ASSERT_GE(serverBefore, 0);
  EXPECT_EQ(server, serverBefore + 300) << "the server granted the same";
  const auto calls = Lanternfall::Platform::StoreKitStandIn::calls();
  // The grant alone could have come another way; the recorded call shows that the store was asked
  // for this very product.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "purchaseProduct lnf.energy300"), calls.end());
  EXPECT_TRUE(Lanternfall::Platform::StoreKitStandIn::heldPurchases().empty()) << "the purchase was consumed";
}

TEST_F(LocalShopTest, AGivenServerKeepsTheShippedReceiptHosts) {
  engine::test::TempDir data;
  GameOptions options = Headless(data.path());
  options.serverUrl = "http://127.0.0.1:9";
  std::ostringstream out;
  // The settings are process-wide and a LocalStore redirects them, so they are reset first, to
  // compare with the shipped values, and again at the end.
  Lanternfall::Platform::TessaroSettings::Reset();
  {
    // The host is prepared but not run, so the test needs no server at the given address.
    GameHost host(options, out);
    host.Prepare();
    EXPECT_EQ(host.localServer(), nullptr);
    EXPECT_EQ(Lanternfall::Platform::TessaroSettings::Current().geoRoutedHost.value_or(""),
              "https://geo.tessaro.example");
  }
  Lanternfall::Platform::TessaroSettings::Reset();
}

TEST(LocalStoreTest, ACatalogueThatDoesNotLoadIsAClearError) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* message;
  } cases[] = {
      {"missing", nullptr, "cannot read the store catalogue"},
      {"not JSON", "{\"products\": [", "does not load"},
      {"no product list", "{\"items\": []}", "no \"products\" list"},
      {"a list of texts", "{\"products\": [\"lnf.energy100\"]}", "without its \"sku\""},
      {"an empty sku", "{\"products\": [{\"sku\": \"\"}]}", "without its \"sku\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::TempDir dir;
    const auto path = dir.path() / "LocalStore.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // catalogue is read.
    if (c.text) std::ofstream(path) << c.text;
    try {
      LocalStore::ReadCatalogue(path);
      // Reached only when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Besides the reason, the message must name the file, so that the reader knows which
      // catalogue to mend.
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
}

TEST(LocalStoreTest, TheStoreSellsTheCatalogueAndTheReceiptClientPointsAtTheLocalService) {
  engine::test::TempDir dir;
  const auto path = dir.path() / "LocalStore.json";
  std::ofstream(path) << R"({"products": [{"sku": "a", "priceValue": "1"}, {"sku": "b", "priceValue": "2"}]})";
  const auto products = LocalStore::ReadCatalogue(path);
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products[1].sku, "b");
  {
    // Constructing the store is what redirects the settings. They are compared inside this block,
    // while the service that supplies the addresses exists.
    LocalStore store(path);
    const auto& settings = Lanternfall::Platform::TessaroSettings::Current();
    EXPECT_EQ(settings.productListHost.value_or(""), store.service().HostUrl("/list"));
    EXPECT_EQ(settings.geoRoutedHost.value_or(""), store.service().HostUrl("/geo"));
    EXPECT_EQ(settings.developmentHost.value_or(""), store.service().HostUrl("/dev"));
  }
  // Done after the store is gone, so later tests do not inherit addresses of a service that has
  // ended.
  Lanternfall::Platform::TessaroSettings::Reset();
}

}  // namespace

namespace {

// The deployment settings and the configuration are the shipped ones, so the cut-off shop.json is
// the only damaged input. No path to it is passed: the server looks for it in the folder of the
// configuration file.
TEST(LocalGameServerShopTest, ADamagedShopBesideTheConfigurationStopsTheStart) {
  engine::test::TempDir dir;
  const std::filesystem::path content = std::filesystem::path(LNF_BUILD_DATA_DIR) / "content";
  std::filesystem::copy_file(content / "GameConfig" / "config_all.json", dir.path() / "config_all.json");
  std::ofstream(dir.path() / "shop.json") << R"({"offers": [)";
  try {
    Lanternfall::App::LocalGameServer server(dir.path() / "server", content / "settings" / "deployment.json",
                                             dir.path() / "config_all.json");
    ADD_FAILURE() << "started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("shop document " + (dir.path() / "shop.json").string()), std::string::npos)
        << e.what();
  }
}

}  // namespace
