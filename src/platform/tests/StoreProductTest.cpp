/*
 * Checks how a store product is filled from the store's JSON, from the receipt service's list and
 * from another product through Verify, then how products and purchases print and which store keys
 * are accepted. The store's JSON is nested: the outer object's "json" member is itself JSON text
 * holding the details, which is why the raw strings carry a second level of escapes. Unreadable
 * store JSON throws, while an unreadable service list is logged and gives no value. The key test
 * writes to the GameConstants singleton and leaves its key there.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/tests/TestSupport.h"
#include "foundation/base/Base64Util.h"
#include "platform/purchase/GameConstants.h"
#include "platform/purchase/StoreProduct.h"
#include "platform/purchase/androidItem.h"

namespace {

using namespace Lanternfall::Platform;

// The C library's general format, which the price text follows.
std::string CPriceText(double value) {
  char buf[64];
  // Seven significant digits with trailing zeros dropped; the exponent form starts once the
  // decimal exponent reaches 7. So 4.99f, which widens to slightly less than 4.99, still prints as
  // 4.99, and 12345678 prints as 1.234568E+07.
  std::snprintf(buf, sizeof buf, "%.7G", value);
  return buf;
}

TEST(StoreProductTest, TheStoresProductJsonGivesPriceCurrencyAndPriceText) {
  // Micros are millionths of a currency unit: 990000 gives 0.99, and 4990000 is accepted as quoted
  // digits too. In the first row the details' 0.99 EUR beat the outer 0.5 USD. Where there are no
  // details the outer values count, and "1,299.5" shows that a group comma is skipped.
  const struct {
    const char* name;
    const char* json;
    float price;
    const char* currency;
    std::string formattedPrice;
  } cases[] = {
      {"the store's price text wins", R"({"sku":"gold","priceValue":"0.5","currencyCode":"USD",)"
                                      R"("json":"{\"price\":\"€0.99\",\"price_amount_micros\":990000,\"price_currency_code\":\"EUR\"}"})",
       0.99f, "EUR", "€0.99"},
      {"no price text: number then code", R"({"sku":"gold","json":"{\"price_amount_micros\":\"4990000\",\"price_currency_code\":\"GBP\"}"})",
       4.99f, "GBP", CPriceText(4.99f) + "GBP"},
      {"no details: the plug-in's value", R"({"sku":"gold","priceValue":"1,299.5","currencyCode":"JPY"})", 1299.5f, "JPY",
       CPriceText(1299.5f) + "JPY"},
      {"a number value reads as its text", R"({"sku":"gold","priceValue":12,"currencyCode":"USD"})", 12.0f, "USD", "12USD"},
      {"a large price in exponent form", R"({"sku":"gold","priceValue":"12345678","currencyCode":"IDR"})", 12345678.0f, "IDR",
       CPriceText(12345678.0f) + "IDR"},
      {"nothing at all", R"({})", 0.0f, "", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreProduct product(c.json);
    EXPECT_FLOAT_EQ(product.price, c.price);
    // The "?" keeps an unset value apart from an empty one, so the last row proves that a missing
    // currency is set to the empty text.
    EXPECT_EQ(product.currency_iso.value_or("?"), c.currency);
    EXPECT_EQ(product.formattedPrice.value_or("?"), c.formattedPrice);
    EXPECT_FALSE(product.verified);
    EXPECT_EQ(product.introductoryPrice, nullptr);
  }
  // The rows above build their expected text with the same helper, so this literal pins the helper
  // itself.
  EXPECT_EQ(CPriceText(12345678.0f), "1.234568E+07") << "the oracle's exponent form";
}

TEST(StoreProductTest, KeysAreReadAndAbsentOnesAreEmptyTexts) {
  // Two keys change their name on the way in: "sku" fills id and "itemType" fills itemtype.
  StoreProduct product(R"({"sku":"vip_month","type":"subs","itemType":"subs","title":"VIP","description":"Monthly"})");
  EXPECT_EQ(product.id, "vip_month");
  EXPECT_EQ(product.type, "subs");
  EXPECT_EQ(product.itemtype, "subs");
  EXPECT_EQ(product.title, "VIP");
  EXPECT_EQ(product.description, "Monthly");
  EXPECT_EQ(product.json, "") << "absent reads as the empty text, not none";
  EXPECT_EQ(product.tier, std::nullopt) << "never read from the store's JSON";
}

TEST(StoreProductTest, AnIntroductoryOfferIsReadFromTheDetailsAndLogged) {
  // The capture has to exist before the product, because the offer's lines are logged while the
  // constructor runs.
  engine::test::LogCapture log;
  StoreProduct product(R"({"sku":"vip","json":"{\"price\":\"$4.99\",\"price_currency_code\":\"USD\",)"
                       R"(\"introductoryPrice\":\"$0.99\",\"introductoryPriceCycles\":3,\"introductoryPricePeriod\":\"P1M\",)"
                       R"(\"introductoryPriceAmountMicros\":990000,\"freeTrialPeriod\":\"P3D\"}"})");
  ASSERT_NE(product.introductoryPrice, nullptr);
  const StoreProductDiscount& intro = *product.introductoryPrice;
  EXPECT_EQ(intro.formattedPrice, "$0.99");
  // The JSON holds no unit count, so 1 is the default; the 3 cycles go into numberOfperiods.
  EXPECT_EQ(intro.numberOfUnits, 1);
  EXPECT_EQ(intro.numberOfperiods, 3);
  EXPECT_EQ(intro.subscriptionPeriod, "P1M");
  EXPECT_FLOAT_EQ(intro.price, 0.99f);
  EXPECT_EQ(intro.currency_iso, "USD");
  EXPECT_EQ(intro.freeTrialPeriod, "P3D");
  for (const char* line : {"Intro price found $0.99", "Intro price periods 3", "Intro price period P1M",
                           "Intro price  0.99", "Intro price iso USD", "Free trial period P3D"}) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, line)) << line;
  }

  StoreProduct plain(R"({"sku":"gold","json":"{\"introductoryPrice\":\"\"}"})");
  EXPECT_EQ(plain.introductoryPrice, nullptr) << "an empty offer is none";
}

TEST(StoreProductTest, UnreadableStoreJsonIsRefusedWithAClearError) {
  // The rows go from the outer text inwards: broken JSON, JSON of the wrong kind, a bad outer
  // value, broken details, a bad value in the details. "NaN" is refused although C's own number
  // parsing would take it, and micros must be whole, so "0.99" fails there.
  const struct {
    const char* json;
    const char* says;
  } cases[] = {
      {"not json", "the store's product is no JSON"},
      {"[1,2]", "the store's product is no JSON object"},
      {R"({"sku":"gold","priceValue":"cheap"})", "\"priceValue\" is no number"},
      {R"({"sku":"gold","priceValue":"NaN"})", "\"priceValue\" is no number"},
      {R"({"sku":"gold","json":"{oops"})", "product details is no JSON"},
      {R"({"sku":"gold","json":"{\"price_amount_micros\":\"0.99\"}"})", "\"price_amount_micros\" is no whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      StoreProduct product(c.json);
      // Reached when the constructor did not throw; the failure is recorded and the remaining rows
      // still run.
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

TEST(StoreProductTest, VerifyTakesWhatTheStoreConfirmedAndKeepsIdAndType) {
  StoreProduct listed;
  listed.id = "gold";
  listed.type = "consumable";
  listed.title = "Listed title";
  listed.tier = "t1";
  listed.price = 2.0f;
  // Gives the listed product an offer, so that the check below can tell an offer that was replaced
  // by none from one that was never there.
  listed.introductoryPrice = std::make_shared<StoreProductDiscount>();

  StoreProduct store;
  store.id = "other";
  store.type = "inapp";
  // An empty item type makes Verify fall back to the store's type, "inapp", even though the listed
  // product keeps its own type, "consumable".
  store.itemtype = "";
  store.title = "Store title";
  store.tier = "";
  store.price = 0;
  store.currency_iso = "EUR";
  store.formattedPrice = "€0.99";
  listed.Verify(store);
  EXPECT_EQ(listed.id, "gold");
  EXPECT_EQ(listed.type, "consumable");
  EXPECT_EQ(listed.title, "Store title");
  EXPECT_EQ(listed.tier, "t1") << "an empty store value leaves ours";
  EXPECT_EQ(listed.price, 2.0f) << "a store price of 0 leaves ours";
  EXPECT_EQ(listed.currency_iso, "EUR");
  EXPECT_EQ(listed.formattedPrice, "€0.99");
  EXPECT_EQ(listed.itemtype, "inapp") << "the store's type where it has no item type";
  EXPECT_EQ(listed.introductoryPrice, nullptr) << "the store's offer, also when it has none";
  EXPECT_TRUE(listed.verified);

  // With neither an item type nor a type on the store's side there is nothing to fall back to, so
  // the present item type stays.
  StoreProduct bare;
  bare.itemtype = "kept";
  bare.Verify(StoreProduct());
  EXPECT_EQ(bare.itemtype, "kept");
}

TEST(StoreProductTest, TheTextFormShowsSetValuesAndAlwaysPriceAndFlag) {
  StoreProduct product;
  product.id = "gold";
  product.type = "consumable";
  // An empty text is left out of the text form just like an unset one, hence no title in the
  // expected line.
  product.title = "";
  product.price = 0.99f;
  product.formattedPrice = "€0.99";
  EXPECT_EQ(product.ToString(), "Product: | id: gold | type: consumable | price: 0.99 | formattedPrice: €0.99 | verified: False");
  product.verified = true;
  product.tier = "3";
  product.currency_iso = "EUR";
  product.description = "d";
  EXPECT_EQ(product.ToString(),
            "Product: | id: gold | type: consumable | tier: 3 | currency_iso: EUR | price: 0.99 | description: d | "
            "formattedPrice: €0.99 | verified: True");
}

TEST(StoreProductTest, TheReceiptServicesListReadsByMemberNames) {
  // The list uses the member names themselves ("id", not "sku") and nests the offer as an object
  // instead of as JSON text. The null in the middle is dropped, so "vip" moves up to index 1.
  auto products = StoreProduct::FromTessaroJson(
      R"([{"id":"gold","type":"consumable","price":0.99,"verified":false},null,)"
      R"({"id":"vip","type":"subscription","introductoryPrice":{"formattedPrice":"$1","numberOfperiods":2}}])");
  ASSERT_TRUE(products.has_value());
  ASSERT_EQ(products->size(), 2u) << "a null entry is no product";
  EXPECT_EQ((*products)[0]->id, "gold");
  EXPECT_EQ((*products)[0]->type, "consumable");
  EXPECT_FLOAT_EQ((*products)[0]->price, 0.99f);
  EXPECT_EQ((*products)[0]->title, std::nullopt) << "missing members keep their defaults";
  ASSERT_NE((*products)[1]->introductoryPrice, nullptr);
  EXPECT_EQ((*products)[1]->introductoryPrice->numberOfperiods, 2);

  engine::test::LogCapture log;
  // The service can answer with plain text in place of a list. That gives no value, which differs
  // from an empty list, and the parse error goes to the log instead of to the caller.
  EXPECT_EQ(StoreProduct::FromTessaroJson("Error : timed out"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "An exception occure : "));
}

TEST(StoreProductTest, TheIntroductoryPriceJsonFormReadsItsKeys) {
  engine::test::LogCapture log;
  // Counts are read from quoted digits as well as from plain numbers: "2" units and 4 periods.
  // Without a price text, the number and the currency code are joined to 1.49EUR.
  StoreProductDiscount d(
      R"({"priceValue":"1.49","currencyCode":"EUR","subscriptionPeriod":"P1W","paymentMode":"PayAsYouGo",)"
      R"("numberOfUnits":"2","numberOfperiods":4})");
  EXPECT_FLOAT_EQ(d.price, 1.49f);
  EXPECT_EQ(d.formattedPrice, CPriceText(1.49f) + "EUR");
  EXPECT_EQ(d.subscriptionPeriod, "P1W");
  EXPECT_EQ(d.numberOfUnits, 2);
  EXPECT_EQ(d.numberOfperiods, 4);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Intro formatted price :1.49EUR"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Intro payment mode :PayAsYouGo"));
}

TEST(StoreProductTest, AnAndroidItemsTextLeavesOutTheFlag) {
  // The values fill the members by position, so reordering the members would break this line. The
  // last one, true, is the flag that must not show. The empty developerPayload still prints its
  // label, unlike an empty text in a product.
  androidItem item{"inapp", "GPA.1", "com.example", "gold", 1700000000000, 0, "", "tok", "{}", "sig", true};
  EXPECT_EQ(item.ToString(),
            "itemType:inapp orderId:GPA.1 packageName:com.example sku:gold purchaseTime:1700000000000 purchaseState:0 "
            "developerPayload: token:tok originalJson:{} signature:sig");
}

// Base64 of the DER public-key record of a fresh RSA key, made by OpenSSL.
std::string PublicKeyText(int bits) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(bits), &EVP_PKEY_free);
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_PUBKEY allocates the buffer itself; the caller owns it and must
  // release it with OPENSSL_free once the bytes are copied.
  int size = i2d_PUBKEY(key.get(), &der);
  // The size is passed because DER is binary and may contain zero bytes, which would cut a C
  // string short.
  std::string bytes(reinterpret_cast<char*>(der), size);
  OPENSSL_free(der);
  return Kestrix::BaseGame::Base64Util::Encode(bytes);
}

TEST(StoreProductTest, TheStoreKeyMustBeA2048BitRsaPublicKey) {
  EXPECT_STREQ(GameConstants::TessaroProductId, "792");
  std::string key = PublicKeyText(2048);
  // A 2048-bit key with OpenSSL's default exponent takes 294 bytes of DER, and 294 / 3 * 4 gives
  // 392 characters without padding.
  EXPECT_EQ(key.size(), 392u);
  GameConstants::Instance().SetGoogleStorePublicKey(key);
  EXPECT_EQ(GameConstants::Instance().GoogleStorePublicKey(), key);

  // Each text fails at a different point: too few bits, no Base64, Base64 of something that is no
  // key, and a key cut short. 388 is a multiple of four, so the last one still decodes, but to 291
  // of the 294 bytes.
  for (const std::string& bad : {PublicKeyText(1024), std::string("not base64!"), Kestrix::BaseGame::Base64Util::Encode("xyz"),
                                 key.substr(0, 388)}) {
    EXPECT_THROW(GameConstants::Instance().SetGoogleStorePublicKey(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(GameConstants::Instance().GoogleStorePublicKey(), key) << "a refused key changes nothing";
}

}  // namespace
