// The shop the server sells from comes from a file beside its configuration:
// the shipped one serves the slots the shop screens place, a missing one
// means no shop, a damaged one stops the start with the file named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/shop/KestrixShopCategory.h"
#include "foundation/shop/KestrixShopOffer.h"
#include "foundation/shop/KestrixShopOfferIapCost.h"
#include "foundation/shop/KestrixShopOfferInGameItem.h"
#include "foundation/shop/KestrixShopOfferReward.h"
#include "foundation/shop/KestrixShopSlot.h"
#include "server/GameServer.h"
#include "server/ShopDocument.h"
#include "ServerTestSupport.h"

using namespace server_test;
using LnF::Server::ShopDocument;

namespace {

const std::filesystem::path kShipped = std::filesystem::path(LNF_SOURCE_DIR) / "content" / "GameConfig" / "shop.json";

// A folder for one test, removed with its contents at the end of the scope. Declare it before the
// server that uses it, so that the server is destroyed first.
struct ShopDir {
  ShopDir() : path(NewDataDir()) {}
  ~ShopDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path Write(const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is returned.
    std::ofstream(path / "shop.json") << text;
    return path / "shop.json";
  }
  std::filesystem::path path;
};

LnF::Server::ServerOptions OptionsWithShop(const std::filesystem::path& dataDir, const std::filesystem::path& shop) {
  // These tests build servers without ServerFixture, so the record library has to be created here.
  if (!Kestrix::BaseGame::SerializableDataLibrary::Instance()) Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  LnF::Server::ServerOptions options;
  // A subfolder, so that shop.json in the parent stays outside the server's own data.
  options.dataDir = dataDir / "store";
  std::filesystem::create_directories(options.dataDir);
  options.settings = Settings();
  options.shopDocument = shop;
  return options;
}

}  // namespace

// Follows the path of a purchase for each row: category, slot, the slot's offer, then its cost and
// reward. The assertions stop at the first null because the next step dereferences it.
TEST(ShopDocumentTest, TheShippedShopSellsEveryEnergySlotTheShopScreensPlace) {
  if (!Kestrix::BaseGame::SerializableDataLibrary::Instance()) Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  auto shop = ShopDocument::Load(kShipped);
  ASSERT_NE(shop, nullptr);
  struct Case {
    const char* category;
    const char* slot;
    int amount;
  } cases[] = {
      {"energy", "energy_small", 100},
      {"energy", "energy_medium", 300},
      {"energy", "energy_large", 500},
      // The early-bird bundle of the shipped configuration sells this one.
      {"earlybird", "energy_large_earlybird", 500},
  };
  std::set<std::string> bundles;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category) + ":" + c.slot);
    // Find returns a pointer to the map's entry, hence the second dereference below.
    const auto* category = shop->categories->Find(c.category);
    ASSERT_NE(category, nullptr);
    auto slot = (*category)->GetSlot(std::string(c.slot));
    ASSERT_NE(slot, nullptr);
    auto offer = shop->GetOffer(slot->offerId);
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->iapCost, nullptr) << "sold for money";
    ASSERT_TRUE(offer->iapCost->bundleId && !offer->iapCost->bundleId->empty());
    bundles.insert(*offer->iapCost->bundleId);
    ASSERT_TRUE(offer->reward && offer->reward->items && !offer->reward->items->empty());
    const auto& first = offer->reward->items->front();
    EXPECT_EQ(first->itemId, "0") << "energy";
    EXPECT_EQ(first->itemAmount, c.amount);
  }
  // The set drops duplicates, so two slots sharing a product would leave 3. The number must follow
  // the rows of the table.
  EXPECT_EQ(bundles.size(), 4u) << "each slot sells its own store product";
}

// The servers are built but not started: the constructor alone loads the shop. The blocks destroy
// each server before the next one opens the same store folder.
TEST(ShopDocumentTest, AServerSellsFromItsShopFileAndAMissingOneMeansNoShop) {
  ShopDir dir;
  {
    // The path is given but nothing is there yet; the copy below puts the shipped file at this
    // same path, so only the file's presence differs.
    LnF::Server::GameServer server(OptionsWithShop(dir.path, dir.path / "shop.json"));
    EXPECT_EQ(server.Service().Shop(), nullptr);
  }
  {
    LnF::Server::GameServer server(OptionsWithShop(dir.path, {}));
    EXPECT_EQ(server.Service().Shop(), nullptr) << "none given";
  }
  std::filesystem::copy_file(kShipped, dir.path / "shop.json");
  LnF::Server::GameServer server(OptionsWithShop(dir.path, dir.path / "shop.json"));
  ASSERT_NE(server.Service().Shop(), nullptr);
  EXPECT_EQ(server.Service().ShopRev(), ShopDocument::kRevision);
  EXPECT_NE(server.Service().Shop()->GetOffer(std::string("energy_100")), nullptr);
}

// A file that exists but cannot be used must make the constructor throw, unlike a missing one,
// which means no shop.
TEST(ShopDocumentTest, ADamagedShopFileStopsTheStartNamingTheFile) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"cut short", R"({"categories": {"energy": )"},
      {"not an object", R"(["energy_100"])"},
      {"null", "null"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopDir dir;
    const auto path = dir.Write(c.text);
    try {
      LnF::Server::GameServer server(OptionsWithShop(dir.path, path));
      // Reached only if the constructor returned; it records the failure without throwing, so the
      // remaining cases still run.
      ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
      // Looks for the full path, so a message that merely says the shop is bad would fail.
      EXPECT_NE(std::string(e.what()).find("shop document " + path.string()), std::string::npos) << e.what();
    }
  }
}
