/*
 * Pins the JSON form of the purchase records: key names, type tags, nesting and how null is
 * written. The round-trip table pairs a builder for each record with its exact expected text and
 * hands both to a shared helper. The two later tests go the other way, reading handwritten JSON
 * and asking the resulting objects about expiry and status, which shows what a field absent from
 * the text falls back to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/iap/IapGetNewSubscriptionTransactionResponse.h"
#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapStoreProduct.h"
#include "foundation/iap/IapSubscriptionData.h"
#include "foundation/iap/IapSubscriptionTransactionUpdate.h"
#include "foundation/iap/IapTessaroReceipt.h"
#include "RecordJsonTestUtil.h"

using namespace Kestrix::BaseGame;
using protocol_test::Read;

namespace {

// Builds the object that kTransaction spells out, so the two must be changed together. The five
// times are all different, so two swapped keys cannot cancel out.
std::shared_ptr<IapSubscriptionTransaction> Transaction() {
  auto t = std::make_shared<IapSubscriptionTransaction>();
  t->Status = "ACTIVE";
  t->AutoRenewing = true;
  t->Store = "google";
  t->TransactionId = "GPA.1";
  t->CreateTime = 1;
  t->PurchaseTime = 2;
  t->ExpiresTime = 3;
  t->ValidateTime = 4;
  t->ValidatedTime = 5;
  return t;
}

// The key "auto_newing" is the spelling the record really uses; with another one, saved records
// would no longer match. There is no "s_t" tag here because in these expected texts only the
// outermost record carries one.
const std::string kTransaction =
    R"({"status":"ACTIVE","auto_newing":true,"store":"google","transaction_id":"GPA.1","create_time":1,)"
    R"("purchase_time":2,"expires_time":3,"validate_time":4,"validated_time":5})";

}  // namespace

TEST(IapRecordsJsonTest, RoundTrips) {
  // Each row gives a name, the record's type, a builder and the expected text. The builder makes a
  // new object on each call, so rows share no state.
  protocol_test::RunRoundTrips({
      {"one data", typeid(IapOneData),
       [] {
         auto d = std::make_shared<IapOneData>();
         d->itemType = "subs";
         d->orderId = "GPA.1";
         d->packageName = "com.example";
         d->sku = "gold";
         // Too large for 32 bits, so a narrowed field would show up as a different number.
         d->purchaseTime = 1700000000123;
         d->purchaseState = 1;
         d->developerPayload = "dp";
         d->token = "tok";
         // The value is itself JSON, so its quotes must come out escaped inside the outer string.
         d->originalJson = "{\"a\":1}";
         d->signature = "sig";
         d->appstoreName = "google";
         d->receipt = "rec";
         return d;
       },
       R"({"s_t":"IapOneData","item_type":"subs","order_id":"GPA.1","package_name":"com.example","sku":"gold",)"
       R"("purchase_time":1700000000123,"purchase_state":1,"developer_payload":"dp","token":"tok",)"
       R"("original_json":"{\"a\":1}","signature":"sig","appstore_name":"google","receipt":"rec"})"},
      {"tessaro receipt", typeid(IapTessaroReceipt),
       [] {
         auto r = std::make_shared<IapTessaroReceipt>();
         r->id = "i";
         r->purchaseData = "pd";
         r->quantity = "1";
         r->transactionId = "t";
         r->vantorelTransactionId = "v";
         // Written as a nested object without its own tag, whereas the same class in the next row
         // is outermost and gets one.
         r->renewalData = std::make_shared<IapTessaroRenewStatus>();
         r->renewalData->status = "RENEWING";
         return r;
       },
       R"({"s_t":"IapTessaroReceipt","id":"i","purchase_data":"pd","quantity":"1","transaction_id":"t",)"
       R"("vantorel_transaction_id":"v","renewal_data":{"status":"RENEWING"}})"},
      {"renew status", typeid(IapTessaroRenewStatus), [] { return std::make_shared<IapTessaroRenewStatus>(); },
       R"({"s_t":"IapTessaroRenewStatus","status":null})"},
      {"store product", typeid(IapStoreProduct),
       [] {
         auto p = std::make_shared<IapStoreProduct>();
         p->itemtype = "subs";
         p->title = "Gold";
         p->tier = "t1";
         p->currencyIso = "EUR";
         // The float nearest to 4.99 is slightly smaller, about 4.98999977. The expected text is
         // the short 4.99, so the price must not be widened to double and printed in full.
         p->price = 4.99f;
         p->description = "d";
         p->json = "{}";
         // The comma and the euro sign must pass through unescaped. This key is written
         // "formattedPrice", unlike "currency_iso" beside it.
         p->formattedPrice = "4,99 €";
         return p;
       },
       R"({"s_t":"IapStoreProduct","itemtype":"subs","title":"Gold","tier":"t1","currency_iso":"EUR",)"
       R"("price":4.99,"description":"d","json":"{}","formattedPrice":"4,99 €"})"},
      {"subscription data", typeid(IapSubscriptionData),
       [] {
         auto data = std::make_shared<IapSubscriptionData>();
         data->Revision = 12;
         data->FixVersion = 2;
         // A new subscription already has an empty transaction list, so it can be appended to at
         // once.
         data->NewSubscription("gold")->Transactions->push_back(Transaction());
         return data;
       },
       R"({"s_t":"IapSubscriptionData","rev":12,"subscriptions":[{"bundle_id":"gold","transactions":[)" +
           kTransaction + R"(]}],"verf":2})"},
      {"transaction update", typeid(IapSubscriptionTransactionUpdate),
       [] {
         // The tag for this class is "IapNewSubscriptionTransaction", not the class name, so it
         // cannot be derived from the type.
         auto u = std::make_shared<IapSubscriptionTransactionUpdate>();
         u->Revision = 3;
         u->BundleId = "gold";
         u->Transaction = Transaction();
         return u;
       },
       R"({"s_t":"IapNewSubscriptionTransaction","rev":3,"bundle_id":"gold","transaction":)" + kTransaction + "}"},
      {"new transactions response", typeid(IapGetNewSubscriptionTransactionResponse),
       [] { return std::make_shared<IapGetNewSubscriptionTransactionResponse>(); },
       R"({"s_t":"IapGetNewSubscriptionTransactionResponse","transactions":[]})"},
  });
}

TEST(IapRecordsJsonTest, SavedSubscriptionAnswersQueriesAfterReading) {
  // The local mirror of "IapSubscription" as written by a previous run.
  auto data = Read<IapSubscriptionData>(
      R"({"rev":4,"subscriptions":[{"bundle_id":"gold","transactions":[)"
      R"({"status":"ACTIVE","auto_newing":true,"store":"google","transaction_id":"a","expires_time":1000},)"
      R"({"status":"CANCEL","auto_newing":false,"store":"apple","transaction_id":"b","expires_time":2000}]}],)"
      R"("verf":0})");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetRevision(), 4);
  // The later expiry decides: 2000 beats 1000, so the answers come from transaction "b". Its
  // expiry second still counts as active, and 2001 is the first expired one.
  EXPECT_EQ(data->GetRenewStatus("gold"), Nullable<std::string>("CANCEL"));
  EXPECT_TRUE(data->IsActived("gold", 2000));
  EXPECT_TRUE(data->IsExpired("gold", 2001));
  auto fresh = std::make_shared<IapSubscriptionTransaction>();
  // The buffer is absent from the text, so a transaction that was read must have the same default
  // as one newly built.
  EXPECT_EQ(data->GetLatestTransaction("gold")->ServerValidationBufferTimeInSec,
            fresh->ServerValidationBufferTimeInSec);
}

// A key bearing the field's own name is ignored on reading. The expiry shows that the default is
// really used: 10 + 86400 gives 86410, where the 5 from the text would give 15.
TEST(IapRecordsJsonTest, BufferIsNotPartOfTheRecord) {
  auto t = Read<IapSubscriptionTransaction>(R"({"status":"","ServerValidationBufferTimeInSec":5,"create_time":10})");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ServerValidationBufferTimeInSec, 86400);
  EXPECT_EQ(t->GetExpiresTime(), 10 + 86400);
}
