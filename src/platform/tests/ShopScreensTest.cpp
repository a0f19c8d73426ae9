// The shop screens against the local game server in-process: the server's
// shop, the player's early-bird window and the one-time free energy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientsdk/clients/KestrixShopActionClientExtension.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "foundation/shop/KestrixShopData.h"
#include "foundation/shop/KestrixShopOfferIapCost.h"
#include "foundation/shop/KestrixShopOfferInGameItem.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/tests/LoopbackGameSession.h"
#include "localization/manager/LocalizationManager.h"
#include "engine/io/DataFolders.h"
#include "platform/analytics/AppsFlyerManager.h"
#include "platform/kits/AttributionKitStandIn.h"
#include "platform/kits/StoreKitStandIn.h"
#include "platform/purchase/IAP.h"
#include "platform/shop/ShopTemplates.h"
#include "platform/shop/StoryShopView.h"
#include "platform/shop/UIEarlyBirdButton.h"
#include "platform/shop/UIEarlyBirdView.h"
#include "platform/shop/UIFreeIAPItem.h"
#include "platform/shop/UIIAPItem.h"
#include "platform/shop/UIIAPView.h"
#include "ui/dialogs/UIEnergyAlertView.h"
#include "ui/overlays/UIWaittingView.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/templates/DialogTemplates.h"
#include "TessaroServiceStandIn.h"

namespace {

using namespace Lanternfall::Platform;
using facade_test::GameSession;
using Kestrix::BaseGame::KestrixShopCategory;
using Kestrix::BaseGame::KestrixShopData;
using Kestrix::BaseGame::KestrixShopOffer;
using Kestrix::BaseGame::KestrixShopOfferIapCost;
using Kestrix::BaseGame::KestrixShopOfferInGameItem;
using Kestrix::BaseGame::KestrixShopSlot;
using Kestrix::BaseGame::Nullable;

// Server time and the early-bird window are counted in seconds, so a day is 86400.
constexpr int64_t kDay = 24 * 60 * 60;

// The screens' texts, as a language table gives them.
constexpr const char* kTexts =
    "KEY|en|fr\n"
    "SHOP_ENERGY|{0} energy|{0} d'énergie\n"
    "SHOP_FREE_ENERGY|{0} free|{0} offerts\n"
    "EARLYBIRD_DISCOUNT|{0}% off|-{0} %\n"
    "EARLYBIRD_ENERGY|{0} energy now|{0} d'énergie\n"
    "EARLYBIRD_LEFT_DAYS|{0}d {1}h|{0} j {1} h\n"
    "EARLYBIRD_LEFT_HOURS|{0}h {1}m|{0} h {1} min\n";

std::shared_ptr<KestrixShopOffer> Offer(const std::string& id, Nullable<std::string> bundle,
                                        std::vector<std::pair<std::string, int32_t>> items) {
  auto offer = std::make_shared<KestrixShopOffer>();
  offer->offerId = id;
  // No bundle means no store cost is set here, while an empty string makes a cost with an empty
  // product id. The screens treat the two differently, so they must stay distinct.
  if (bundle) {
    offer->iapCost = std::make_shared<KestrixShopOfferIapCost>();
    offer->iapCost->bundleId = *bundle;
  }
  // The screens take item "0" as energy, so {"0", 100} leads to the title "100 energy". An empty
  // list leaves the reward without items, which an item screen rejects.
  for (const auto& [item, amount] : items) {
    auto reward = std::make_shared<KestrixShopOfferInGameItem>();
    reward->itemId = item;
    reward->itemAmount = amount;
    offer->reward->items->push_back(reward);
  }
  return offer;
}

// Category "energy" with a slot for each kind of offer a shop may hold, and
// the early-bird pair of the shipped configuration.
std::shared_ptr<KestrixShopData> SampleShop() {
  auto shop = std::make_shared<KestrixShopData>();
  // Makes the category the first time it is named and reuses it afterwards, so several slots can
  // share one. A slot stores just the offer's id; the offer itself goes into a separate table.
  auto add = [&](const std::string& categoryName, const std::string& slotId, const std::shared_ptr<KestrixShopOffer>& offer,
                 const std::string& offerId) {
    auto& categories = *shop->categories;
    if (!categories.Find(categoryName)) {
      auto category = std::make_shared<KestrixShopCategory>();
      category->categoryName = categoryName;
      categories.Set(categoryName, category);
    }
    auto slot = std::make_shared<KestrixShopSlot>();
    slot->slotId = slotId;
    slot->offerId = offerId;
    (*categories.Find(categoryName))->slots->Set(slotId, slot);
    // With a null offer the slot still names an id that the offers table lacks, which is how a
    // withdrawn offer looks to the client.
    if (offer) shop->offers->Set(offerId, offer);
  };
  add("energy", "energy_small", Offer("energy_100", std::string("lnf.energy100"), {{"0", 100}}), "energy_100");
  add("energy", "energy_large", Offer("energy_500", std::string("lnf.energy500"), {{"0", 500}}), "energy_500");
  add("energy", "key", Offer("key_1", std::string("lnf.key1"), {{"7", 1}}), "key_1");
  // The next three offers cannot be sold, for different reasons: an empty product id, no store
  // cost at all, and a reward without items.
  add("energy", "no_product", Offer("empty_id", std::string(""), {{"0", 50}}), "empty_id");
  add("energy", "not_iap", Offer("coins", std::nullopt, {{"0", 50}}), "coins");
  add("energy", "no_reward", Offer("nothing", std::string("lnf.nothing"), {}), "nothing");
  add("energy", "gone", nullptr, "withdrawn");
  // The slot is the "energy_large" slot with an early-bird ending. The early-bird view shows both,
  // this one as the discounted product and "energy_large" as the original.
  add("earlybird", "energy_large_earlybird", Offer("energy_500_eb", std::string("lnf.energy500eb"), {{"0", 500}}),
      "energy_500_eb");
  return shop;
}

// Back to the title, as the flow hub would be asked.
class RecordingScreenFlow : public Lanternfall::UI::IScreenFlow {
 public:
  float loadEpisodeProgression() const override { return 0; }
  bool waitForClick() const override { return false; }
  void SetWaitForClick(bool) override {}
  const Lanternfall::EpisodeInfo* currentLevel() const override { return nullptr; }
  // Keeps the delay of each call, so a test can check both how often the title was requested and
  // that no delay was asked for.
  void GoHome(float delay) override { homes.push_back(delay); }
  void ReloadGame() override { ++reloads; }
  Token AddNetworkErrorHandler(ErrorHandler) override { return 0; }
  void RemoveNetworkErrorHandler(Token) override {}
  Token AddLoadingErrorHandler(ErrorHandler) override { return 0; }
  void RemoveLoadingErrorHandler(Token) override {}
  std::vector<float> homes;
  int reloads = 0;
};

// Logs a player in to an in-process server and offers builders for the shop's parts. The screen
// flow, attribution kit and languages are static state, so the fixture sets them up and takes them
// down.
class ShopScreensTest : public ::testing::Test {
 public:
  ShopScreensTest() {
    SetLanguage("en");
    Framework::LocalizationManager::LoadAdditionalLoacalizationString("shop", kTexts);
    flow = std::make_shared<RecordingScreenFlow>();
    Lanternfall::UI::ScreenFlow::Install(flow);
    AttributionKitStandIn::Reset();
    AppsFlyerManager::InitSDK("dev-key", "", true, "AppsFlyerManager");
    engine::UIFactory::CreateEventSystem();
    // The energy alert and waiting view are built up front because the helpers and tests
    // dereference their instances without a null check.
    Lanternfall::UI::DialogTemplates::BuildEnergyAlertView();
    Lanternfall::UI::DialogTemplates::BuildWaittingView();
    canvas = engine::UIFactory::CreateCanvas("Screen");
  }
  ~ShopScreensTest() override {
    SetLanguage("en");
    Lanternfall::UI::ScreenFlow::Install(nullptr);
    AttributionKitStandIn::Reset();
    // A static flag that would otherwise outlive the test and make the next fixture's InitSDK find
    // the SDK already initialised.
    AppsFlyerManager::isInited = false;
  }

  // The language tables read the story tool's settings of the source tree.
  static void SetLanguage(const std::string& language) {
    // The read-only folder is swapped just for the language change and put back afterwards, so
    // other code keeps reading from the folder it was given.
    const auto readOnly = engine::DataFolders::ReadOnlyData();
    engine::DataFolders::SetReadOnlyData(LNF_SOURCE_DIR);
    Framework::LocalizationManager::SetCurrentLanguage(language);
    engine::DataFolders::SetReadOnlyData(readOnly);
  }

  // Logged in with the shop the server holds by then.
  void LoginWithShop(std::shared_ptr<KestrixShopData> shop = SampleShop()) {
    // The shop is set before the login so that the client can receive it as part of signing in. A
    // null shop leaves the server's own state alone.
    if (shop) s.server->Service().SetShop(1, std::move(shop));
    s.Login("shop-device");
    // A fatal assertion leaves just the function it is in. That is why callers repeat this check
    // after LoginWithShop, or they would go on without a login.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    if (!s.server->Service().Shop()) return;
    auto client = Kestrix::ClientSDK::KestrixShopActionClientExtension::GetKestrixShopActionClient(*s.remote->RemoteService());
    // The shop can reach the client after the login has finished. An item that wakes before then
    // finds no shop and offers nothing, so the helper waits here.
    ASSERT_TRUE(s.FramesUntil([&] { return client->Shop() != nullptr; })) << "no shop reached the client";
  }

  // A shop item as a scene sets it up, woken once its fields are set.
  struct Item {
    UIIAPItem* item = nullptr;
    engine::Label* title = nullptr;
    engine::Label* price = nullptr;
    engine::GameObject* titleLoading = nullptr;
    engine::GameObject* priceLoading = nullptr;
    engine::Button* button = nullptr;
    // Requires the label to be on and its loading sign off. A half-switched pair, with both on or
    // both off, counts as not shown.
    bool TitleShown() const { return title->gameObject()->activeSelf() && !titleLoading->activeSelf(); }
    bool PriceShown() const { return price->gameObject()->activeSelf() && !priceLoading->activeSelf(); }
  };
  Item MakeItem(const std::string& category, const std::string& slot) {
    Item made;
    engine::RectTransform* row = engine::UIFactory::CreateRect("Item", canvas->transform());
    // Switched off while it is assembled. A component added to an active object would wake at
    // once, with its category, slot and labels still unset.
    row->gameObject()->SetActive(false);
    made.item = row->gameObject()->AddComponent<UIIAPItem>();
    made.item->shopCategory = category;
    made.item->shopSlotId = slot;
    made.title = engine::UIFactory::CreateLabel("Title", row, "Scene title");
    made.price = engine::UIFactory::CreateLabel("Price", row, "");
    made.titleLoading = engine::UIFactory::CreateRect("TitleLoading", row)->gameObject();
    made.priceLoading = engine::UIFactory::CreateRect("PriceLoading", row)->gameObject();
    made.button = engine::UIFactory::CreateButton("Button", row, "Buy");
    made.item->titleLabel = made.title;
    made.item->priceLabel = made.price;
    made.item->titleLoading = made.titleLoading;
    made.item->priceLoading = made.priceLoading;
    made.item->btn = made.button;
    made.item->successAlert = row->gameObject()->AddComponent<Lanternfall::UI::UIEnergyAlertConfig>();
    row->gameObject()->SetActive(true);
    return made;
  }

  bool Waiting() { return Lanternfall::UI::UIWaittingView::Instance()->gameObject()->activeSelf(); }
  size_t ShopVisits() {
    // Adds the comparison's 0 or 1 for each event, which counts the matches. The event list is
    // reset by the fixture, so the count covers this test alone.
    size_t n = 0;
    for (const auto& e : AttributionKitStandIn::events()) n += e.name == "af_iap_shop_visit";
    return n;
  }

  // Declared first, so it is constructed before the other members and destroyed after them, and
  // derived fixtures can build on its runtime.
  GameSession s;
  engine::test::LogCapture log;
  std::shared_ptr<RecordingScreenFlow> flow;
  engine::Canvas* canvas = nullptr;
};

TEST_F(ShopScreensTest, AnOfferIsFoundByCategoryAndSlot) {
  // Starts out non-null so that the lookup has to clear it. A failed lookup that left the old
  // value would let a caller sell the wrong offer.
  UIIAPItem::Offer offer = Offer("stale", std::nullopt, {});
  EXPECT_FALSE(UIIAPItem::TryGetShopOffer("energy", "energy_small", offer)) << "no shop before the login";
  EXPECT_EQ(offer, nullptr);
  LoginWithShop();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  struct Case {
    const char* name;
    std::string category, slot;
    bool found;
    Nullable<std::string> offerId;
    Nullable<std::string> bundleId;
  };
  const std::vector<Case> cases = {
      {"an energy slot", "energy", "energy_small", true, std::string("energy_100"), std::string("lnf.energy100")},
      {"another category", "earlybird", "energy_large_earlybird", true, std::string("energy_500_eb"),
       std::string("lnf.energy500eb")},
      {"a withdrawn offer", "energy", "gone", true, std::nullopt, std::nullopt},
      {"an unknown slot", "energy", "energy_huge", false, std::nullopt, std::nullopt},
      {"an unknown category", "coins", "energy_small", false, std::nullopt, std::nullopt},
      {"an offer without store cost", "energy", "not_iap", true, std::string("coins"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // True means that the slot exists, not that it has an offer: the withdrawn one returns true
    // with a null offer. Callers have to check both.
    EXPECT_EQ(UIIAPItem::TryGetShopOffer(c.category, c.slot, offer), c.found);
    EXPECT_EQ(offer ? offer->offerId : std::nullopt, c.offerId);
    EXPECT_EQ(UIEarlyBirdView::GetShopOffer(c.category, c.slot), offer);
    // Again a stale value that must be overwritten. Without a store cost the result is false and
    // the bundle is cleared, although the offer itself was found.
    Nullable<std::string> bundle = std::string("stale");
    EXPECT_EQ(UIIAPItem::TryGetBundleId(c.category, c.slot, bundle), c.bundleId.has_value());
    EXPECT_EQ(bundle, c.bundleId);
  }
}

TEST_F(ShopScreensTest, AnItemResolvesItsSlotWhenItWakes) {
  LoginWithShop();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  struct Case {
    const char* name;
    std::string category, slot;
    std::string logged;  // an error line the set-up leaves
    bool hasOffer;
    bool titleShown;
    std::string title;
  };
  // Most faults leave the item without an offer and without a title. The key reward is milder: it
  // logs an error but keeps its offer and shows the text set in the scene, because just the energy
  // wording is missing.
  const std::vector<Case> cases = {
      {"an energy offer", "energy", "energy_small", "", true, true, "100 energy"},
      {"an unknown category", "coins", "energy_small", "UIIAPItem Failed to GetCategory coins", false, false,
       "Scene title"},
      {"an unknown slot", "energy", "energy_huge", "UIIAPItem Failed to GetSlot energy:energy_huge", false, false,
       "Scene title"},
      {"a withdrawn offer", "energy", "gone", "", false, false, "Scene title"},
      {"an offer without store cost", "energy", "not_iap",
       "UIIAPItem energy:not_iap try to load coins, but the offer is not an iap offer", false, false, "Scene title"},
      {"an offer without reward items", "energy", "no_reward",
       "UIIAPItem energy:no_reward try to load nothing, but the reward is not valid", false, false, "Scene title"},
      {"a reward other than energy", "energy", "key",
       "UIIAPItem energy:key try to provide reward 7, but missed localization key", true, true, "Scene title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log keeps growing over the cases, so each looks just at the lines added since this
    // point.
    const size_t before = log.lines().size();
    Item item = MakeItem(c.category, c.slot);
    std::vector<std::string> errors;
    const auto lines = log.lines();
    for (size_t i = before; i < lines.size(); ++i)
      if (lines[i].level >= engine::LogLevel::Error) errors.push_back(lines[i].message);
    if (c.logged.empty()) {
      // The message is evaluated only if the check fails, and then the list is not empty, so
      // front() is valid.
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      // Looks for the expected text inside the message rather than for equality, so details around
      // it may vary.
      EXPECT_NE(errors.front().find(c.logged), std::string::npos) << errors.front();
    }
    EXPECT_EQ(item.item->offer() != nullptr, c.hasOffer);
    EXPECT_EQ(item.TitleShown(), c.titleShown);
    EXPECT_EQ(item.title->text(), c.title);
    // Purchases know no products here: the price waits and the item cannot be bought.
    EXPECT_FALSE(item.PriceShown());
    EXPECT_FALSE(item.button->interactable());
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "UIIAPItem reward 0 * 100"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "UIIAPItem bundleId lnf.energy100"));
}

TEST_F(ShopScreensTest, AnItemMadeBeforeTheShopArrivesOffersNothing) {
  // Logs in directly without giving the server a shop. The item has to survive waking with none on
  // the client: it logs an error and keeps its button disabled.
  s.Login("shop-device");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  Item item = MakeItem("energy", "energy_small");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UIIAPItem Failed to Get Shop"));
  EXPECT_EQ(item.item->offer(), nullptr);
  EXPECT_FALSE(item.TitleShown());
  EXPECT_FALSE(item.button->interactable());
}

TEST_F(ShopScreensTest, TheEnergyTitleFollowsTheLanguage) {
  LoginWithShop();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  Item item = MakeItem("energy", "energy_large");
  EXPECT_EQ(item.title->text(), "500 energy");
  // No frame runs and the item is not woken again, so the label must listen for the language
  // change itself and refill the new pattern with the amount of 500.
  SetLanguage("fr");
  EXPECT_EQ(item.title->text(), "500 d'énergie");
  SetLanguage("en");
  EXPECT_EQ(item.title->text(), "500 energy");
}

TEST_F(ShopScreensTest, AnOfferWithoutProductClosesTheWaitAndFailsWithoutTheStore) {
  LoginWithShop();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  UIIAPItem::Offer offer;
  ASSERT_TRUE(UIIAPItem::TryGetShopOffer("energy", "no_product", offer));
  std::vector<std::pair<bool, bool>> calls;  // (success, with reward)
  // The callback runs before BuyIAP returns, once, with false and a null reward. No frame is
  // needed, because the empty product id is noticed before the store is asked.
  UIIAPItem::BuyIAP(offer, [&](bool success, UIIAPItem::Reward reward) { calls.emplace_back(success, reward != nullptr); });
  EXPECT_EQ(calls, (std::vector<std::pair<bool, bool>>{{false, false}}));
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IAP  Buy  Button CLicked, but bundleId is null"));
  EXPECT_TRUE(StoreKitStandIn::calls().empty());
  EXPECT_TRUE(flow->homes.empty()) << "nothing was paid";
}

TEST_F(ShopScreensTest, AProductPurchasesDoNotKnowClosesTheWaitAndCallsNobody) {
  LoginWithShop();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  UIIAPItem::Offer offer;
  ASSERT_TRUE(UIIAPItem::TryGetShopOffer("energy", "energy_small", offer));
  int calls = 0;
  UIIAPItem::BuyIAP(offer, [&](bool, UIIAPItem::Reward) { ++calls; });
  // This fixture never initialises purchases, so the product id is valid but unknown. The two
  // seconds leave time for a late callback, and none comes: a buyer cannot rely on being called
  // back in this case.
  s.Seconds(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(StoreKitStandIn::calls().empty());
}

TEST_F(ShopScreensTest, TheShopViewHidesAsItWakesAndCountsAVisitEachTimeItShows) {
  LoginWithShop();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  UIIAPView* built = ShopTemplates::BuildIAPView();
  engine::ScreenHarness h(*s.runtime);
  // The view hides itself while waking, yet GetView must still find it, since opening the shop
  // later goes through it. Hiding at the start is not counted as a visit.
  h.Step();
  EXPECT_EQ(UIIAPView::GetView(), built);
  EXPECT_FALSE(h.IsActive("IAPCanvas"));
  EXPECT_EQ(ShopVisits(), 0u);

  int closed = 0;
  StoryShopView story;
  story.OpenEnergyShop([&] { ++closed; });
  h.Step();
  EXPECT_TRUE(h.IsActive("IAPCanvas"));
  EXPECT_EQ(ShopVisits(), 1u);
  EXPECT_EQ(h.LabelText("IAPCanvas/Panel/Item0/Title"), "100 energy");
  EXPECT_FALSE(h.IsActive("IAPCanvas/Panel/EarlyBirdButton")) << "the player never opened the early-bird bundle";
  // Closing through the button runs the callback given to OpenEnergyShop, which the story uses to
  // go on.
  ASSERT_EQ(h.Click("IAPCanvas/Panel/CloseButton"), engine::ScreenHarness::TapResult::Tapped);
  EXPECT_FALSE(h.IsActive("IAPCanvas"));
  EXPECT_EQ(closed, 1);

  story.OpenEnergyShop(nullptr);
  EXPECT_EQ(ShopVisits(), 2u);
  // This opening had no callback. If the view kept the one from before, closed would become 2
  // here.
  built->Close();
  EXPECT_EQ(closed, 1) << "the first opening's callback ran once";

  engine::Object::Destroy(built->gameObject());
  // Destroy takes effect during this step. Afterwards GetView has to return null instead of a
  // pointer to the destroyed view.
  h.Step();
  EXPECT_EQ(UIIAPView::GetView(), nullptr);
}

// The player opened the early-bird bundle so long ago that `left` seconds of
// its window remain by server time.
void OpenEarlybirdLeaving(GameSession& s, int64_t left) {
  auto config = s.Center().EarlybirdConfig();
  ASSERT_TRUE(config && config->bundle) << "the shipped configuration has an early-bird bundle";
  // The opening time is placed window - left seconds in the past. With a three-day window and one
  // day left it lies two days back; a left of -60 puts it a minute beyond the window's end.
  const int64_t window = int64_t{config->bundle->discountDays} * kDay;
  auto& opened = s.Center().PlayerSave()->Writer()->earlybirdBundles;
  // A player who never opened a bundle has no map at all, so it is created before the entry is
  // set. Calling the helper again replaces the entry for the same id.
  if (!opened) opened.emplace();
  opened->Set(*config->bundle->earlybirdId, s.Center().ServerTime() - (window - left));
}

class EarlyBirdTest : public ShopScreensTest {
 public:
  // Done in SetUp rather than in a constructor, because fatal assertions cannot be used in
  // constructors.
  void SetUp() override {
    LoginWithShop();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ShopTemplates::BuildIAPView();
    // BuildIAPView makes the early-bird view along with the shop, so it is looked up by its type
    // instead of being built separately.
    view = engine::Object::FindObjectOfType<UIEarlyBirdView>(true);
    ASSERT_NE(view, nullptr);
    h.Step();
  }
  bool Shown() { return h.IsActive("EarlyBirdCanvas"); }
  std::string Text(const std::string& part) { return h.LabelText("EarlyBirdCanvas/Panel/" + part); }

  // Safe to build from s here because the base fixture's members are constructed before those of
  // the derived class.
  engine::ScreenHarness h{*s.runtime};
  UIEarlyBirdView* view = nullptr;
};

TEST_F(EarlyBirdTest, TheCountdownShowsDaysAndHoursOrHoursAndMinutes) {
  struct Case {
    const char* name;
    int64_t left;
    std::string shown;
  };
  // The first case is 97620 seconds: one day leaves 11220, which is three whole hours, and the
  // seven minutes are dropped. From one day upwards days and hours are shown, below that hours and
  // minutes; 30 seconds round down to "00h 00m".
  const std::vector<Case> cases = {
      {"a day and more", kDay + 3 * 3600 + 7 * 60, "01d 03h"},
      {"two whole days", 2 * kDay, "02d 00h"},
      {"under a day", 5 * 3600 + 9 * 60, "05h 09m"},
      {"under a minute", 30, "00h 00m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites the opening time of the previous case, so the same view can be reopened with
    // another remainder.
    OpenEarlybirdLeaving(s, c.left);
    view->Open();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text("LeftTime"), c.shown);
    EXPECT_EQ(Text("Label"), "50% off");
    EXPECT_EQ(Text("Energy"), "500 energy now");
    EXPECT_TRUE(h.IsActive("EarlyBirdCanvas/Panel/Energy"));
    // The view sells the early-bird product but also knows the ordinary one, whose price it needs
    // as the price before the discount.
    EXPECT_EQ(view->currentBundleId(), std::string("lnf.energy500eb"));
    EXPECT_EQ(view->originalBundle(), std::string("lnf.energy500"));
    // No store products: no price, so no purchase.
    EXPECT_FALSE(h.IsActive("EarlyBirdCanvas/Panel/Price"));
    EXPECT_TRUE(h.IsActive("EarlyBirdCanvas/Panel/PriceLoading"));
    EXPECT_FALSE(view->btn->interactable());
    view->Close();
    EXPECT_FALSE(Shown());
  }
  // One visit is counted per opening, so reopening the same view counts again.
  EXPECT_EQ(ShopVisits(), cases.size());
}

TEST_F(EarlyBirdTest, TheEndOfTheWindowClosesTheViewAndItStaysShutAfterwards) {
  OpenEarlybirdLeaving(s, 2);
  view->Open();
  ASSERT_TRUE(Shown());
  // With two seconds left the display already reads zero, but the view must stay open until the
  // window really ends.
  EXPECT_EQ(Text("LeftTime"), "00h 00m");
  ASSERT_TRUE(s.FramesUntil([&] { return !Shown(); }, 10)) << "the countdown ran out";
  s.Seconds(3);
  view->Open();
  EXPECT_FALSE(Shown()) << "the window is over";
  // The second Open was refused, and a refused opening does not count as a shop visit.
  EXPECT_EQ(ShopVisits(), 1u);
}

TEST_F(EarlyBirdTest, TheViewAndItsEntryShowOnlyWhileTheWindowRuns) {
  engine::GameObject* entry = engine::UIFactory::CreateRect("Entry", canvas->transform())->gameObject();
  // Switched off before the button component is added, so that it decides about showing itself
  // when it is activated in the loop and not now.
  entry->SetActive(false);
  entry->AddComponent<UIEarlyBirdButton>();
  struct Case {
    const char* name;
    std::optional<int64_t> left;  // none: never opened
    bool shown;
  };
  // The case that was never opened has to come first: later cases write an opening time into the
  // save and nothing removes it again.
  const std::vector<Case> cases = {
      {"never opened", std::nullopt, false},
      {"opened a day ago", 2 * kDay, true},
      {"the window is over", -60, false},
      {"an hour left", 3600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.left) OpenEarlybirdLeaving(s, *c.left);
    // Activating makes the entry check the window. If the window is closed it switches itself off
    // within this call, so activeSelf can be read at once.
    entry->SetActive(true);
    EXPECT_EQ(entry->activeSelf(), c.shown);
    entry->SetActive(false);
    view->Open();
    EXPECT_EQ(Shown(), c.shown);
    if (Shown()) view->Close();
  }
}

TEST_F(ShopScreensTest, TheFreeEnergyIsTakenOnceAndARefusalReloadsTheGame) {
  s.Login("shop-device");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The amount comes from the shipped configuration, so the test holds when that value is changed.
  const int32_t free = s.Center().NewPlayerConfig()->oneTimeFreeEnergy;
  const int64_t before = s.ClientEnergy();

  auto make = [&] {
    engine::RectTransform* row = engine::UIFactory::CreateRect("Free", canvas->transform());
    row->gameObject()->SetActive(false);
    auto* item = row->gameObject()->AddComponent<UIFreeIAPItem>();
    item->titleName = Framework::LocalizableString("SHOP_FREE_ENERGY");
    item->titleLabel = engine::UIFactory::CreateLabel("Title", row, "");
    item->successAlert = row->gameObject()->AddComponent<Lanternfall::UI::UIEnergyAlertConfig>();
    row->gameObject()->SetActive(true);
    return item;
  };
  UIFreeIAPItem* item = make();
  EXPECT_TRUE(item->gameObject()->activeSelf());
  EXPECT_EQ(item->titleLabel->text(), std::to_string(free) + " free");

  // The client applies the claim at once: the item hides, the alert opens and the energy rises
  // before the server has answered.
  item->Buy();
  EXPECT_FALSE(item->gameObject()->activeSelf());
  EXPECT_TRUE(Lanternfall::UI::UIEnergyAlertView::instance()->gameObject()->activeSelf());
  engine::ScreenHarness h(*s.runtime);
  EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Energy"), "+" + std::to_string(free));
  EXPECT_EQ(s.ClientEnergy(), before + free);
  // Waits until nothing is outstanding, since the server's energy is meaningful just after it has
  // handled the claim.
  ASSERT_TRUE(s.FramesUntil([&] { return s.Idle(); }));
  EXPECT_EQ(s.ServerEnergy(), before + free) << "the server replayed the claim";
  EXPECT_TRUE(s.alert->codes.empty());

  // Another screen's item knows it was taken.
  Lanternfall::UI::UIEnergyAlertView::Hide();
  EXPECT_FALSE(make()->gameObject()->activeSelf());

  // Taken already: the error alert, whose button reloads the game.
  item->Buy();
  ASSERT_EQ(s.alert->codes.size(), 1u);
  // The reload waits for the player to press the alert's button; the refusal alone must not throw
  // the game back.
  EXPECT_EQ(flow->reloads, 0);
  s.alert->PressAll();
  EXPECT_EQ(flow->reloads, 1);
  // The refused claim leaves the energy at the single grant, and the alert that was hidden earlier
  // is not opened again.
  EXPECT_EQ(s.ClientEnergy(), before + free);
  EXPECT_FALSE(Lanternfall::UI::UIEnergyAlertView::instance()->gameObject()->activeSelf());
}

// The receipt service lists the shop's products and the store sells them.
constexpr const char* kListed =
    R"([{"id":"lnf.energy100","type":"consumable"},{"id":"lnf.energy500","type":"consumable"},)"
    R"({"id":"lnf.key1","type":"consumable"},{"id":"lnf.energy500eb","type":"consumable"}])";
// The nested json is a string inside the JSON, hence its escaped quotes. The labels expected
// below, such as "€0.99", match the price given there rather than the bare priceValue. The key has
// no such details.
const char* const kCatalogue[] = {
    R"({"sku":"lnf.energy100","itemType":"inapp","title":"100","priceValue":"0.99","currencyCode":"EUR",)"
    R"("json":"{\"price\":\"€0.99\",\"price_amount_micros\":990000,\"price_currency_code\":\"EUR\"}"})",
    R"({"sku":"lnf.energy500","itemType":"inapp","title":"500","priceValue":"3.99","currencyCode":"EUR",)"
    R"("json":"{\"price\":\"€3.99\",\"price_amount_micros\":3990000,\"price_currency_code\":\"EUR\"}"})",
    R"({"sku":"lnf.key1","itemType":"inapp","title":"Key","priceValue":"1.99","currencyCode":"EUR"})",
    R"({"sku":"lnf.energy500eb","itemType":"inapp","title":"500","priceValue":"1.99","currencyCode":"EUR",)"
    R"("json":"{\"price\":\"€1.99\",\"price_amount_micros\":1990000,\"price_currency_code\":\"EUR\"}"})",
};

// Purchases initialised with those products after the login, as the title does.
class ShopPurchaseTest : public ShopScreensTest {
 public:
  void SetUp() override {
    // The store is static, so leftovers of an earlier test are cleared before products are added.
    // Products and service answers are in place before purchases are initialised, because that is
    // when they are read.
    StoreKitStandIn::Reset();
    StoreKitStandIn::SetUpStore();
    for (const char* product : kCatalogue) StoreKitStandIn::AddStoreProduct(product);
    tessaro.productList = {200, kListed, {}};
    tessaro.receipt = {200, R"({"code_str":"OK","transaction_id":"t-1","vantorel_transaction_id":"v-1"})", {}};
    LoginWithShop();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    if (initAtStart) InitPurchases();
  }
  void InitPurchases() {
    IAP::Instance()->Initialize(std::nullopt, std::nullopt);
    // The product list comes over HTTP and the store's answer after it, so initialising takes a
    // number of frames.
    ASSERT_TRUE(Frames([] { return IAP::Instance()->IsInited(); })) << "purchases never knew the products";
  }
  ~ShopPurchaseTest() override { StoreKitStandIn::Reset(); }

  // Frames with both transports polled, until done or 4000 frames passed.
  template <class Done>
  bool Frames(Done done) {
    // The condition is tested before each pass, so one that already holds costs no frame. The
    // short wait while a request is pending gives the transport time to answer, so 4000 frames do
    // not run out first.
    for (int i = 0; i < 4000 && !done(); ++i) {
      s.Frame();
      tessaro.http->Poll();
      if (tessaro.http->PendingCount() > 0) tessaro.http->Wait(2);
    }
    // Tests the condition once more to tell success from running out of frames, so a condition
    // passed in here must not have side effects.
    return done();
  }
  bool AlertShown() { return Lanternfall::UI::UIEnergyAlertView::instance()->gameObject()->activeSelf(); }
  // Daily and bonus energy together, on the client and as the server saved them.
  int64_t ClientEnergy() {
    // Adding both kinds keeps the tests independent of which of the two a purchase is credited to.
    auto save = s.Center().PlayerSave();
    return save->currentEnergy() + save->currentBonusEnergy();
  }
  int64_t ServerEnergy() {
    auto profile = s.ServerProfile();
    const auto* record = profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
    auto save = record ? std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*record) : nullptr;
    // Without a saved record the result is -1, which cannot be mistaken for an empty but existing
    // save.
    return save ? save->currentEnergy + save->currentBonusEnergy : -1;
  }
  size_t Attributed(const std::string& name) {
    size_t n = 0;
    for (const auto& e : AttributionKitStandIn::events()) n += e.name == name;
    return n;
  }

  test::TessaroServiceStandIn tessaro;
  // Read by SetUp, so a derived fixture has to change it before calling the base version.
  bool initAtStart = true;
};

// Purchases learn the products only after the shop's items were made.
class ShopPurchaseLaterTest : public ShopPurchaseTest {
 public:
  void SetUp() override {
    // Set first, since the base SetUp initialises purchases as soon as the player is logged in if
    // the flag is still true.
    initAtStart = false;
    ShopPurchaseTest::SetUp();
  }
};

TEST_F(ShopPurchaseLaterTest, AnItemShowsItsPriceWhenShownOrWhenTheLanguageChangesAfterPurchasesKnowIt) {
  Item shown = MakeItem("energy", "energy_small");
  Item relabelled = MakeItem("energy", "energy_large");
  InitPurchases();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // Learning the products does not refresh items that already exist. They read the price when they
  // are shown or when the language changes, as the two halves below check separately.
  EXPECT_FALSE(shown.PriceShown());
  EXPECT_FALSE(shown.button->interactable());

  // Switching the item off and on makes it look up its price again, which also enables the button.
  shown.item->gameObject()->SetActive(false);
  shown.item->gameObject()->SetActive(true);
  EXPECT_TRUE(shown.PriceShown());
  EXPECT_EQ(shown.price->text(), "€0.99");
  EXPECT_TRUE(shown.button->interactable());

  EXPECT_FALSE(relabelled.PriceShown());
  // This item stays active throughout, so the language change alone brings both its price and its
  // new title.
  SetLanguage("fr");
  EXPECT_TRUE(relabelled.PriceShown());
  EXPECT_EQ(relabelled.price->text(), "€3.99");
  EXPECT_EQ(relabelled.title->text(), "500 d'énergie");
}

TEST_F(ShopPurchaseTest, AnItemShowsItsPriceAndABoughtOfferGrantsItsEnergy) {
  Item item = MakeItem("energy", "energy_small");
  EXPECT_TRUE(item.PriceShown());
  EXPECT_EQ(item.price->text(), "€0.99");
  ASSERT_TRUE(item.button->interactable());
  // Taken before buying, so the checks measure the gain and do not depend on what a new player
  // starts with.
  const int64_t before = ClientEnergy();

  item.item->Buy();
  EXPECT_TRUE(Waiting());
  // The waiting view closes when the purchase has ended either way, so it marks the end but not
  // the success; the alert and the energy tell that.
  ASSERT_TRUE(Frames([&] { return !Waiting(); }));
  EXPECT_TRUE(AlertShown());
  engine::ScreenHarness h(*s.runtime);
  EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Energy"), "+100");
  EXPECT_EQ(ClientEnergy(), before + 100);
  EXPECT_TRUE(flow->homes.empty());
  EXPECT_EQ(Attributed("af_purchase"), 1u);
  // The client shows its gain first. The server's save is compared after the outstanding calls are
  // done.
  ASSERT_TRUE(Frames([&] { return s.Idle(); }));
  EXPECT_EQ(ServerEnergy(), before + 100) << "the server granted the redeemed offer";
  EXPECT_TRUE(StoreKitStandIn::heldPurchases().empty()) << "consumed";
}

TEST_F(ShopPurchaseTest, AFailedOrUnmadePurchaseEndsTheWait) {
  struct Case {
    const char* name;
    const char* slot;
    std::function<void(ShopPurchaseTest&)> arrange;
    std::vector<bool> calls;  // the buyer's callbacks: success of each
    size_t homes;             // returns to the title
  };
  // A purchase the store itself refuses costs nothing, so the buyer is not called back and stays
  // on the screen. The other cases end with one false callback and one return to the title.
  const std::vector<Case> cases = {
      {"cancelled in the store", "energy_large",
       [](ShopPurchaseTest&) { StoreKitStandIn::FailNextPurchase(1, StoreKitStandIn::kCancelled); }, {}, 0},
      {"failed in the store", "energy_large", [](ShopPurchaseTest&) { StoreKitStandIn::FailNextPurchase(6, "Billing unavailable"); },
       {}, 0},
      {"receipt rejected", "energy_small",
       [](ShopPurchaseTest& t) { t.tessaro.receipt = {200, R"({"code_str":"FAILED","error":"bad receipt"})", {}}; },
       {false}, 1},
      {"redeem refused", "energy_large",
       [](ShopPurchaseTest& t) { t.s.server->Faults().AddItemFault({0x11007, std::string("IapRedeemAction")}); },
       {false}, 2},
  };
  const int64_t before = ClientEnergy();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before BuyIAP, because the prepared failure is meant for the purchase started
    // below.
    c.arrange(*this);
    UIIAPItem::Offer offer;
    ASSERT_TRUE(UIIAPItem::TryGetShopOffer("energy", c.slot, offer));
    std::vector<bool> calls;
    UIIAPItem::BuyIAP(offer, [&](bool success, UIIAPItem::Reward reward) {
      calls.push_back(success);
      EXPECT_EQ(reward, nullptr);
    });
    EXPECT_TRUE(Waiting());
    ASSERT_TRUE(Frames([&] { return !Waiting(); }));
    // Lets remaining calls finish so that a late callback would still be counted and does not
    // spill over into the next case.
    Frames([&] { return s.Idle(); });
    EXPECT_EQ(calls, c.calls);
    // The list is not cleared between cases, so the expected number is a running total: 0, 0, 1,
    // then 2. All the returns happen with a delay of 0.
    EXPECT_EQ(flow->homes, std::vector<float>(c.homes, 0.0f));
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(Attributed("af_purchase"), 0u);
  }
  // Checked once after the loop: none of the four cases may leave any energy behind.
  EXPECT_EQ(ClientEnergy(), before);
}

TEST_F(ShopPurchaseTest, TheEarlyBirdOfferShowsBothPricesAndSellsTheDiscountedOffer) {
  // The window has to be open before the view is, or Open would refuse and the prices could not be
  // read.
  OpenEarlybirdLeaving(s, kDay);
  ShopTemplates::BuildIAPView();
  auto* view = engine::Object::FindObjectOfType<UIEarlyBirdView>(true);
  ASSERT_NE(view, nullptr);
  engine::ScreenHarness h(*s.runtime);
  view->Open();
  h.Step();
  EXPECT_EQ(h.LabelText("EarlyBirdCanvas/Panel/Price"), "€1.99");
  EXPECT_TRUE(h.IsActive("EarlyBirdCanvas/Panel/Price"));
  EXPECT_FALSE(h.IsActive("EarlyBirdCanvas/Panel/PriceLoading"));
  // The previous price is that of the ordinary offer, €3.99, next to the €1.99 being asked. Both
  // products must therefore be in the store's catalogue.
  EXPECT_EQ(h.LabelText("EarlyBirdCanvas/Panel/PrevPrice"), "€3.99");
  ASSERT_TRUE(view->btn->interactable());
  const int64_t before = ClientEnergy();

  ASSERT_EQ(h.Click("EarlyBirdCanvas/Panel/Button"), engine::ScreenHarness::TapResult::Tapped);
  EXPECT_TRUE(Waiting());
  ASSERT_TRUE(Frames([&] { return !Waiting(); }));
  EXPECT_TRUE(AlertShown());
  EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Energy"), "+500");
  EXPECT_EQ(ClientEnergy(), before + 500);
  const auto& sent = StoreKitStandIn::calls();
  // The store's log also holds other calls, so the purchase is searched for. It must name the
  // discounted product, since buying "lnf.energy500" would give the same 500 energy at the full
  // price.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "purchaseProduct lnf.energy500eb"), sent.end());
}

}  // namespace
