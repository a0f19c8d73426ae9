/*
 * Drives the inventory of owned products through its public calls and checks what it holds, logs
 * and saves. The inventory and the preference store under it are shared by the whole process, so
 * the fixture gives them a temporary folder and clears both around every test. A test changes the
 * inventory, turns it into one line of text and compares that. To see what was saved, it restarts,
 * which drops the objects in memory and leaves the file, or it reads the file itself.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "platform/purchase/UserInventory.h"

namespace {

using namespace Lanternfall::Platform;

// The price holds a character outside ASCII on purpose, so the save test also shows that such text
// survives the way to the file.
std::shared_ptr<StoreProduct> Product(const std::string& id, const std::string& type) {
  auto product = std::make_shared<StoreProduct>();
  product->id = id;
  product->type = type;
  product->formattedPrice = "€0.99";
  return product;
}

// Each test starts with an empty preference store and an inventory not read yet.
class UserInventoryTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  void TearDown() override {
    UserInventory::DeleteInstance();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetPersistent({});
  }
  // As a new start of the app: the store and the inventory read the file again.
  void Restart() {
    // The folder comes first, because the reload reads from it. Deleting the instance makes the
    // next inventory() call build a new one from the reloaded store.
    engine::DataFolders::SetPersistent(dir.path());
    engine::PlayerPrefs::Reload();
    UserInventory::DeleteInstance();
  }
  UserInventory& inventory() { return UserInventory::Instance(); }
  // Writes one entry as id, x, count and then + for validated or - for not, with a space after
  // each: four validated gold give "goldx4+ ". An empty inventory gives an empty text. Every entry
  // must have an id, as it is dereferenced unchecked.
  std::string Summary() {
    std::string text;
    for (const auto& e : inventory().OwnedProduct())
      text += *e->product->id + "x" + std::to_string(e->count) + (e->tessaroValidated ? "+ " : "- ");
    return text;
  }

  engine::test::TempDir dir;
};

TEST_F(UserInventoryTest, ConsumablesAddUpAndOtherProductsAreOwnedOnce) {
  // A consumable adds its counts and keeps the flag of the first add: true then false gives "gx2+
  // ". Other types stay at one and take the flag of the latest add: true then false gives "gx1- ".
  const struct {
    const char* type;
    bool first, second;
    const char* after;
  } cases[] = {
      {"consumable", true, false, "gx2+ "},
      {"consumable", false, true, "gx2- "},
      {"durable", false, true, "gx1+ "},
      {"subscription", true, false, "gx1- "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.first ? " first validated" : " first not validated"));
    Restart();
    engine::test::LogCapture log;
    inventory().AddProduct(1, Product("g", c.type), c.first);
    inventory().AddProduct(1, Product("g", c.type), c.second);
    EXPECT_EQ(Summary(), c.after);
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Item already owned."), std::string(c.type) != "consumable");
    // A validated entry of this case was saved, and the next Restart would load it and spoil the
    // counts, so the store is emptied in the file too.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
  }
}

TEST_F(UserInventoryTest, AProductWithoutATypeOrNoProductChangesNothing) {
  engine::test::LogCapture log;
  inventory().AddProduct(1, nullptr, true);
  inventory().AddProduct(1, Product("g", ""), true);
  auto untyped = Product("g", "");
  // A type that is absent is a different input from the empty text above, and both must be turned
  // away.
  untyped->type.reset();
  inventory().AddProduct(1, untyped, true);
  EXPECT_TRUE(inventory().OwnedProduct().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "product == null"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "product.type IsNullOrEmpty"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(UserInventory::kPreferenceKey)) << "nothing was saved";
}

TEST_F(UserInventoryTest, OnlyValidatedEntriesAreSavedAndTheyComeBackAfterARestart) {
  inventory().AddProduct(1, Product("gold", "consumable"), true);
  // Joins the validated gold entry, so 1 + 3 = 4 are held and saved as validated, although this
  // add was not.
  inventory().AddProduct(3, Product("gold", "consumable"), false);
  inventory().AddProduct(1, Product("key", "durable"), false);
  inventory().AddProduct(1, Product("vip", "subscription"), true);
  EXPECT_EQ(Summary(), "goldx4+ keyx1- vipx1+ ");

  // The saved text, read by an outside JSON reader straight from the file.
  engine::PlayerPrefs::Flush();
  std::ifstream in(dir.path() / engine::PlayerPrefs::kFileName);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rapidjson::Document prefs;
  prefs.Parse(file.c_str());
  ASSERT_FALSE(prefs.HasParseError());
  ASSERT_TRUE(prefs.HasMember(UserInventory::kPreferenceKey)) << file;
  rapidjson::Document saved;
  // The preference value is itself JSON kept as a string, so it takes a second parse.
  saved.Parse(prefs[UserInventory::kPreferenceKey].GetString());
  ASSERT_TRUE(saved.IsObject());
  const auto& array = saved["array"];
  ASSERT_EQ(array.Size(), 2u) << "a saved inventory never holds an entry whose flag is false";
  EXPECT_STREQ(array[0]["product"]["id"].GetString(), "gold");
  EXPECT_STREQ(array[0]["product"]["formattedPrice"].GetString(), "€0.99");
  EXPECT_EQ(array[0]["count"].GetInt(), 4);
  EXPECT_TRUE(array[0]["tessaroValidated"].GetBool());
  EXPECT_STREQ(array[1]["product"]["id"].GetString(), "vip");

  Restart();
  // The key is gone because its entry was never validated and so never written.
  EXPECT_EQ(Summary(), "goldx4+ vipx1+ ");
}

TEST_F(UserInventoryTest, RemovingTakesCountsOffAndNeverBelowZero) {
  // Every case starts with three held. Taking 3 removes the entry itself rather than leaving a
  // count of zero, and asking for 4 is refused as a whole, so all three stay.
  const struct {
    const char* name;
    uint32_t remove;
    bool removed;
    const char* after;
  } cases[] = {
      {"less than held", 2, true, "gx1+ "},
      {"all of it", 3, true, ""},
      {"more than held", 4, false, "gx3+ "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Has to come before the first inventory() call of the case, which would otherwise load what
    // the case before saved.
    engine::PlayerPrefs::DeleteAll();
    inventory().AddProduct(3, Product("g", "consumable"), true);
    EXPECT_EQ(inventory().TryRemoveProduct(c.remove, Product("g", "consumable")), c.removed);
    EXPECT_EQ(Summary(), c.after);
    Restart();
    EXPECT_EQ(Summary(), c.after) << "the change was saved";
  }
  EXPECT_FALSE(inventory().TryRemoveProduct(1, Product("other", "consumable")));
  EXPECT_FALSE(inventory().TryRemoveProduct(1, nullptr));
}

TEST_F(UserInventoryTest, ADamagedSavedInventoryStartsEmptyAndBadEntriesAreLeftOut) {
  // Text that does not parse, a wrong type for the array and a missing array all load as nothing.
  // In the last case the null, the entry without a product and the one with count -1 are skipped
  // one by one, and the good entry after them still loads.
  const struct {
    const char* saved;
    const char* loaded;
  } cases[] = {
      {"{not json", ""},
      {R"({"array":"nope"})", ""},
      {R"({"other":1})", ""},
      {R"({"array":[null,{"count":2,"tessaroValidated":true},)"
       R"({"product":{"id":"g","type":"consumable"},"count":-1,"tessaroValidated":true},)"
       R"({"product":{"id":"k","type":"durable"},"count":1,"tessaroValidated":true}]})",
       "kx1+ "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    engine::PlayerPrefs::SetString(UserInventory::kPreferenceKey, c.saved);
    // Only the inventory is dropped here, so the next one parses the text just put in the store.
    UserInventory::DeleteInstance();
    engine::test::LogCapture log;
    EXPECT_EQ(Summary(), c.loaded);
    inventory().AddProduct(1, Product("k", "durable"), true);
    EXPECT_NE(Summary(), "") << "the inventory still works";
  }
}

}  // namespace
