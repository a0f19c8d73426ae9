/*
 * Tests the subscription rules on plain data, with the current time passed in, so no clock is
 * needed. Expiry is decided per transaction from its status and times; the data object then picks
 * the transaction with the latest effective expiry and answers the bundle's queries from it.
 * Merging finds the stored transaction by store and updates it in place, or appends a copy when
 * that store is new. Many checks compare pointers, because callers rely on getting the stored
 * object itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/iap/IapSubscriptionData.h"

using namespace Kestrix::BaseGame;

namespace {

// One day in seconds. It equals the default validation buffer, which StatusTests checks, so the
// expiry rows depend on that default.
constexpr int64_t kDay = 86400;
constexpr int64_t E = 1'700'000'000;  // expiry used by the table

// One row of the expiry table. The five times are filled by position and share a type, so a
// swapped pair still compiles: the order is create, expires, validate, validated, now.
struct ExpiryCase {
  const char* name;
  Nullable<std::string> status;
  bool autoRenewing;
  int64_t createTime;
  int64_t expiresTime;
  int64_t validateTime;
  int64_t validatedTime;
  int64_t now;
  bool expired;
};

// Leaves AutoRenewing and the other times at their defaults. With a status such as "OK" the
// transaction counts as validated, so its effective expiry is simply the value passed as expires.
std::shared_ptr<IapSubscriptionTransaction> MakeTransaction(const Nullable<std::string>& store,
                                                            const Nullable<std::string>& id,
                                                            const Nullable<std::string>& status, int64_t expires) {
  auto t = std::make_shared<IapSubscriptionTransaction>();
  t->Store = store;
  t->TransactionId = id;
  t->Status = status;
  t->ExpiresTime = expires;
  return t;
}

}  // namespace

TEST(IapSubscriptionTransactionTest, IsExpiredTable) {
  // Creation lies five days before the expiry, so the creation buffer ends four days before E and
  // cannot be what keeps a row near E alive.
  const int64_t T = E - 5 * kDay;
  // Later than E, so the two possible grace periods end at different times: E + kDay when counted
  // from the expiry, 100 seconds more when counted from the request.
  const int64_t V = E + 100;
  // Adding a day to this value would overflow a signed integer, so the code under test has to
  // avoid the plain sum.
  const int64_t kMax = std::numeric_limits<int64_t>::max();
  // The two limits differ by one second. The creation buffer includes its last second: T + kDay is
  // live and T + kDay + 1 is expired. Grace excludes its end: E + kDay - 1 is live and E + kDay is
  // expired. In the lower-case "cancel" row the text counts as an unrecognised status, so the
  // transaction gets grace and is still live at E + 1.
  const std::vector<ExpiryCase> cases = {
      // Not validated yet: live for one buffer after creation, whatever the other times.
      {"unvalidated at create+buffer", std::nullopt, true, T, 0, 0, 0, T + kDay, false},
      {"unvalidated after create+buffer", std::nullopt, true, T, 0, 0, 0, T + kDay + 1, true},
      {"empty status after create+buffer", "", false, T, 0, 0, 0, T + kDay + 1, true},
      // Unrecognised status, renewing, last validation before the expiry: one day of grace.
      {"grace last second", "ACTIVE", true, T, E, E - 10, E - 10, E + kDay - 1, false},
      {"grace over", "ACTIVE", true, T, E, E - 10, E, E + kDay, true},
      {"at expiry", "ACTIVE", true, T, E, E - 10, E - 10, E, false},
      // The last validation did not extend the expiry: no grace.
      {"validated at expiry", "ACTIVE", true, T, E, E, E, E + 1, true},
      {"validated after expiry", "ACTIVE", true, T, E, E + 5, E + 9, E + 1, true},
      // A validation still running: grace counts from its request.
      {"validating before deadline", "ACTIVE", true, T, E, V, V - 1, V + kDay - 1, false},
      {"validating at deadline", "ACTIVE", true, T, E, V, V - 1, V + kDay, true},
      // Cancelled, failed validation or not renewing: expired as soon as the expiry passed.
      {"cancelled", "CANCEL", true, T, E, E - 10, E - 10, E + 1, true},
      {"cancelled before expiry", "CANCEL", true, T, E, E - 10, E - 10, E, false},
      {"wrong", "WRONG", true, T, E, E - 10, E - 10, E + 1, true},
      {"wrong receipt", "KESTRIX_WRONG_REC", true, T, E, E - 10, E - 10, E + 1, true},
      {"not renewing", "ACTIVE", false, T, E, E - 10, E - 10, E + 1, true},
      // Expired by the server whatever the times.
      {"server expired", "KESTRIX_EXPIRED", true, T, E, E - 10, E - 10, E - kDay, true},
      // Status texts compare exactly.
      {"lower-case cancel is not cancel", "cancel", true, T, E, E - 10, E - 10, E + 1, false},
      // Hostile times must not wrap into the past.
      {"creation at the end of time", std::nullopt, true, kMax, 0, 0, 0, kMax, false},
      {"validating at the end of time", "ACTIVE", true, T, E, kMax, 0, kMax - 1, false},
  };
  for (const auto& c : cases) {
    // A new transaction for each row, so no time or status carries over from the one before.
    IapSubscriptionTransaction t;
    t.Status = c.status;
    t.AutoRenewing = c.autoRenewing;
    t.CreateTime = c.createTime;
    t.ExpiresTime = c.expiresTime;
    t.ValidateTime = c.validateTime;
    t.ValidatedTime = c.validatedTime;
    EXPECT_EQ(t.IsExpired(c.now), c.expired) << c.name;
  }
}

TEST(IapSubscriptionTransactionTest, StatusTests) {
  IapSubscriptionTransaction t;
  EXPECT_EQ(t.ServerValidationBufferTimeInSec, kDay);
  EXPECT_FALSE(t.IsServerValidationFinished());
  t.CreateTime = 1000;
  t.ExpiresTime = 5;
  // While validation is unfinished the stored expiry of 5 is ignored and the result is 1000 +
  // 86400 = 87400. Once a status is set, the same call returns 5.
  EXPECT_EQ(t.GetExpiresTime(), 1000 + kDay);
  t.Status = "ACTIVE";
  EXPECT_TRUE(t.IsServerValidationFinished());
  EXPECT_EQ(t.GetExpiresTime(), 5);
  EXPECT_FALSE(t.IsValidating());
  // A validation is running while its request is later than the last answer: 10 against 0 is
  // running, 10 against 10 is finished. With both at 0 nothing was requested.
  t.ValidateTime = 10;
  EXPECT_TRUE(t.IsValidating());
  t.ValidatedTime = 10;
  EXPECT_FALSE(t.IsValidating());
}

TEST(IapSubscriptionDataTest, LatestTransactionTakesStrictlyGreaterEffectiveExpiry) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<IapSubscriptionTransaction>> transactions;
    int expected;  // index into transactions, -1 for none
  };
  // Same expiry as the next one, so only the position in the list can decide between them.
  auto a = MakeTransaction("google", "a", "OK", E);
  auto b = MakeTransaction("apple", "b", "OK", E);
  auto later = MakeTransaction("apple", "c", "OK", E + 1);
  // Zero and negative expiries are never chosen, even when nothing else is in the list, so the
  // result is then null.
  auto zero = MakeTransaction("google", "z", "OK", 0);
  auto negative = MakeTransaction("google", "n", "OK", -5);
  auto unvalidated = MakeTransaction("google", "u", std::nullopt, 0);
  unvalidated->CreateTime = E;  // effective expiry E + one day
  // In the unvalidated row the stored expiry is 0, yet E + 86400 beats E + 1, so the comparison
  // must use the effective expiry and not the raw field.
  const std::vector<Case> cases = {
      {"tie keeps the earlier", {a, b}, 0},
      {"strictly later wins", {a, later}, 1},
      {"later first still wins", {later, a}, 0},
      {"no positive expiry", {zero, negative}, -1},
      {"unvalidated uses creation plus buffer", {later, unvalidated}, 1},
      {"null entries skipped", {nullptr, a}, 1},
      {"empty list", {}, -1},
  };
  for (const auto& c : cases) {
    IapSubscriptionData data;
    auto sub = data.NewSubscription("gold");
    // The rows share the same transaction objects, so the lookup must not modify them.
    sub->Transactions = c.transactions;
    auto latest = data.GetLatestTransaction("gold");
    // The index is -1 when nothing is expected, so the list must not be accessed in that case.
    if (c.expected < 0)
      EXPECT_EQ(latest, nullptr) << c.name;
    else
      EXPECT_EQ(latest, c.transactions[c.expected]) << c.name;
  }
}

TEST(IapSubscriptionDataTest, QueriesOfUnknownBundleAnswerDefaults) {
  IapSubscriptionData data;
  EXPECT_EQ(data.GetIapSubscription("gold"), nullptr);
  EXPECT_EQ(data.GetLatestTransaction("gold"), nullptr);
  // An unknown bundle counts as expired and not active, so missing data never grants a
  // subscription.
  EXPECT_TRUE(data.IsExpired("gold", E));
  EXPECT_FALSE(data.IsActived("gold", E));
  EXPECT_FALSE(data.GetAutoRenewing("gold"));
  // The answer is a fixed text and not null, so callers can compare it like any other status.
  EXPECT_EQ(data.GetRenewStatus("gold"), Nullable<std::string>("NOSUBSCRIPTION"));
  // A subscription without transactions answers the same.
  data.NewSubscription("gold");
  EXPECT_EQ(data.GetRenewStatus("gold"), Nullable<std::string>("NOSUBSCRIPTION"));
  EXPECT_TRUE(data.IsExpired("gold", E));
  // None lists read from a record are no crash.
  data.Subscriptions = std::nullopt;
  EXPECT_EQ(data.GetIapSubscription("gold"), nullptr);
  // The list itself is missing here, so the creating call has to make the list before it can add
  // the entry.
  EXPECT_NE(data.NewOrGetIapSubscription("gold"), nullptr);
}

TEST(IapSubscriptionDataTest, QueriesFollowTheLatestTransaction) {
  IapSubscriptionData data;
  auto sub = data.NewSubscription("gold");
  auto t = MakeTransaction("google", "a", "ACTIVE", E);
  t->AutoRenewing = true;
  // The subscription returned is the stored one, so what is pushed here is seen by the queries on
  // data.
  sub->Transactions->push_back(t);
  EXPECT_TRUE(data.IsActived("gold", E));
  EXPECT_TRUE(data.GetAutoRenewing("gold"));
  EXPECT_EQ(data.GetRenewStatus("gold"), Nullable<std::string>("ACTIVE"));
  // Bundle ids compare exactly.
  EXPECT_EQ(data.GetIapSubscription("Gold"), nullptr);
}

// NewSubscription appends without looking for an existing entry, then returns the first one with
// that id. The second call therefore leaves two entries, and lookups by id keep finding the first.
// Where the bundle may already exist, NewOrGetIapSubscription is the call that adds no duplicate.
TEST(IapSubscriptionDataTest, NewSubscriptionReturnsTheFirstOfThatId) {
  IapSubscriptionData data;
  auto first = data.NewSubscription("gold");
  auto again = data.NewSubscription("gold");
  EXPECT_EQ(again, first);
  EXPECT_EQ(data.Subscriptions->size(), 2u);
  EXPECT_EQ(data.NewOrGetIapSubscription("gold"), first);
  EXPECT_EQ(data.Subscriptions->size(), 2u);
  // The list is present and empty, not null, which is what lets callers push to it directly.
  ASSERT_TRUE(first->Transactions.has_value());
  EXPECT_TRUE(first->Transactions->empty());
}

// List order decides here, not expiry: all three expire at E and the last "google" entry wins.
// GetLatestTransaction does the opposite and keeps the earlier entry on a tie.
TEST(IapSubscriptionDataTest, GetIapSubscriptionTransactionTakesTheLastOfTheStore) {
  auto sub = std::make_shared<IapSubscription>();
  auto first = MakeTransaction("google", "a", "OK", E);
  auto other = MakeTransaction("apple", "b", "OK", E);
  auto last = MakeTransaction("google", "c", "OK", E);
  sub->Transactions = std::vector<std::shared_ptr<IapSubscriptionTransaction>>{first, other, last};
  EXPECT_EQ(IapSubscriptionData::GetIapSubscriptionTransaction(sub, "google"), last);
  EXPECT_EQ(IapSubscriptionData::GetIapSubscriptionTransaction(sub, "amazon"), nullptr);
  EXPECT_EQ(IapSubscriptionData::GetIapSubscriptionTransaction(nullptr, "google"), nullptr);
}

// Merges one update into one stored transaction. Matching goes by store, so an update with another
// id still lands in the same object; the id only decides how the times are combined.
TEST(IapSubscriptionDataTest, MergeTable) {
  struct Times {
    int64_t create, purchase, expires, validate, validated;
  };
  struct Case {
    const char* name;
    Nullable<std::string> updateId;
    Times update;
    Times expected;
  };
  // All rows start from these times, in the order create, purchase, expires, validate, validated.
  const Times stored{100, 200, 5000, 300, 300};
  // With the same id the creation time stays at 100, and expires, validate and validated take the
  // larger value. Purchase time follows another rule: any nonzero value replaces the stored one,
  // even an earlier one, so 200 becomes 150 in the second row. With another id nothing is
  // compared, so the expiry drops from 5000 to 4000 and the validation times go back to 0.
  const std::vector<Case> cases = {
      {"same id, later times raise", "t1", {1, 250, 6000, 400, 350}, {100, 250, 6000, 400, 350}},
      {"same id, earlier times never lower", "t1", {1, 150, 4000, 10, 20}, {100, 150, 5000, 300, 300}},
      {"same id, purchase time 0 keeps stored", "t1", {1, 0, 5000, 300, 300}, {100, 200, 5000, 300, 300}},
      {"other id overwrites all five times", "t2", {1, 0, 4000, 0, 0}, {1, 0, 4000, 0, 0}},
  };
  for (const auto& c : cases) {
    IapSubscriptionData data;
    auto sub = data.NewSubscription("gold");
    auto original = MakeTransaction("google", "t1", "OK", stored.expires);
    original->CreateTime = stored.create;
    original->PurchaseTime = stored.purchase;
    original->ValidateTime = stored.validate;
    original->ValidatedTime = stored.validated;
    // Renewal flag and status differ from the update's, so the checks below prove that both are
    // taken over in every row, even when the times are older.
    original->AutoRenewing = false;
    sub->Transactions->push_back(original);

    auto update = MakeTransaction("google", c.updateId, "CANCEL", c.update.expires);
    update->CreateTime = c.update.create;
    update->PurchaseTime = c.update.purchase;
    update->ValidateTime = c.update.validate;
    update->ValidatedTime = c.update.validated;
    update->AutoRenewing = true;

    auto result = data.ApplySubscriptionUpdate("gold", update);
    // The stored object is updated in place, so pointers obtained before the merge stay valid and
    // see the new values.
    EXPECT_EQ(result, original) << c.name;
    ASSERT_EQ(sub->Transactions->size(), 1u) << c.name;
    EXPECT_EQ(result->TransactionId, c.updateId) << c.name;
    EXPECT_EQ(result->Status, Nullable<std::string>("CANCEL")) << c.name;
    EXPECT_TRUE(result->AutoRenewing) << c.name;
    EXPECT_EQ(result->CreateTime, c.expected.create) << c.name;
    EXPECT_EQ(result->PurchaseTime, c.expected.purchase) << c.name;
    EXPECT_EQ(result->ExpiresTime, c.expected.expires) << c.name;
    EXPECT_EQ(result->ValidateTime, c.expected.validate) << c.name;
    EXPECT_EQ(result->ValidatedTime, c.expected.validated) << c.name;
  }
}

TEST(IapSubscriptionDataTest, MergeSameIdFillsMissingValidateTime) {
  IapSubscriptionData data;
  auto sub = data.NewSubscription("gold");
  sub->Transactions->push_back(MakeTransaction("google", "t1", "OK", E));
  auto update = MakeTransaction("google", "t1", "OK", E);
  // Only the answer time is given and neither side has a request time. The merge then uses 777 for
  // both, so the two times are equal and no validation appears to be running.
  update->ValidatedTime = 777;
  auto result = data.ApplySubscriptionUpdate("gold", update);
  EXPECT_EQ(result->ValidatedTime, 777);
  EXPECT_EQ(result->ValidateTime, 777);
}

TEST(IapSubscriptionDataTest, MergeNewStoreAppendsACopy) {
  IapSubscriptionData data;
  auto google = MakeTransaction("google", "g1", "OK", E);
  // Four different small values, so a copy that mixes up two time fields is caught.
  google->CreateTime = 1;
  google->PurchaseTime = 2;
  google->ValidateTime = 3;
  google->ValidatedTime = 4;
  google->AutoRenewing = true;
  google->ServerValidationBufferTimeInSec = 5;  // the stored copy gets the standard buffer
  // The bundle is unknown at this point, so the merge first creates the subscription and then
  // appends the transaction.
  auto stored = data.ApplySubscriptionUpdate("gold", google);
  ASSERT_NE(stored, nullptr);
  // A separate object is stored, and that stored object is what the call returns.
  EXPECT_NE(stored, google);
  EXPECT_EQ(stored->ServerValidationBufferTimeInSec, kDay);
  EXPECT_EQ(stored->Store, google->Store);
  EXPECT_EQ(stored->Status, google->Status);
  EXPECT_EQ(stored->TransactionId, google->TransactionId);
  EXPECT_TRUE(stored->AutoRenewing);
  EXPECT_EQ(stored->CreateTime, 1);
  EXPECT_EQ(stored->PurchaseTime, 2);
  EXPECT_EQ(stored->ExpiresTime, E);
  EXPECT_EQ(stored->ValidateTime, 3);
  EXPECT_EQ(stored->ValidatedTime, 4);
  google->ExpiresTime = 0;  // the caller's object is not the player's data
  EXPECT_EQ(stored->ExpiresTime, E);

  // A second store gets its own transaction beside the first, within the same subscription. It
  // expires a day later and so becomes the latest.
  auto apple = data.ApplySubscriptionUpdate("gold", MakeTransaction("apple", "a1", "OK", E + kDay));
  auto sub = data.GetIapSubscription("gold");
  ASSERT_EQ(sub->Transactions->size(), 2u);
  EXPECT_EQ(data.Subscriptions->size(), 1u);
  EXPECT_EQ(data.GetLatestTransaction("gold"), apple);
  // The merge leaves the data's own revision alone.
  EXPECT_EQ(data.GetRevision(), 0);
}

TEST(IapSubscriptionDataTest, MergeWithoutTransactionChangesNothing) {
  IapSubscriptionData data;
  EXPECT_EQ(data.ApplySubscriptionUpdate("gold", nullptr), nullptr);
  // The missing transaction is noticed before the bundle is created, so no empty subscription is
  // left behind.
  EXPECT_TRUE(data.Subscriptions->empty());
  // The static form works on a subscription given by the caller, so without one there is nowhere
  // to store the update and it returns null.
  EXPECT_EQ(IapSubscriptionData::ApplySubscriptionTransactionUpdate(nullptr, MakeTransaction("g", "1", "OK", 1)),
            nullptr);
}
