/*
 * Checks that the log text of purchase records, and of the actions carrying them, hides proofs of
 * purchase while keeping the ids needed to trace an order. Every secret value contains the marker
 * SECRET, so one search per text covers all of them. The first test prints the records directly,
 * the second prints them through the actions that hold them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/iap/IapOneData.h"
#include "foundation/iap/IapRedeemAction.h"
#include "foundation/iap/IapRedeemAppleAction.h"
#include "foundation/iap/IapSubscribeAction.h"
#include "foundation/iap/IapTessaroReceipt.h"

using namespace Kestrix::BaseGame;

TEST(IapLogTextTest, ProofOfPurchaseNeverAppearsInLogText) {
  IapOneData one;
  one.sku = "com.example.gold";
  one.orderId = "GPA.1234";
  one.token = "tok-SECRET-1";
  // The raw JSON repeats the token, so hiding the token field alone would still let it through.
  one.originalJson = "{\"purchaseToken\":\"tok-SECRET-1\"}";
  one.signature = "sig-SECRET-2";
  one.receipt = "rec-SECRET-3";
  const std::string text = one.ToLogString();
  EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
  EXPECT_NE(text.find("com.example.gold"), std::string::npos) << text;
  EXPECT_NE(text.find("GPA.1234"), std::string::npos) << text;
  // Only the length is shown: "tok-SECRET-1" has 12 characters.
  EXPECT_NE(text.find("token:<hidden 12 bytes>"), std::string::npos) << text;

  IapTessaroReceipt receipt;
  receipt.transactionId = "T-1";
  receipt.purchaseData = "pd-SECRET-4";
  // The nested status is no proof of purchase and must stay readable in the receipt's text.
  receipt.renewalData = std::make_shared<IapTessaroRenewStatus>();
  receipt.renewalData->status = "RENEWING";
  const std::string receiptText = receipt.ToLogString();
  EXPECT_EQ(receiptText.find("SECRET"), std::string::npos) << receiptText;
  EXPECT_NE(receiptText.find("T-1"), std::string::npos) << receiptText;
  EXPECT_NE(receiptText.find("RENEWING"), std::string::npos) << receiptText;
  // None stays visible as none, so a missing token can still be diagnosed.
  EXPECT_NE(IapOneData().ToLogString().find("token:null"), std::string::npos);
}

TEST(IapLogTextTest, PurchaseActionsHideTheirRecordsSecrets) {
  auto one = std::make_shared<IapOneData>();
  one->sku = "gold";
  one->token = "SECRET-token";
  one->signature = "SECRET-sig";
  auto receipt = std::make_shared<IapTessaroReceipt>();
  receipt->purchaseData = "SECRET-data";
  IapRedeemAction redeem;
  redeem.OneData = one;
  redeem.TessaroReceipt = receipt;
  IapRedeemAppleAction apple;
  apple.OneData = one;
  IapSubscribeAction subscribe;
  subscribe.OneData = one;
  subscribe.TessaroReceipt = receipt;
  subscribe.Store = "google";
  // The sku check keeps the SECRET check meaningful, since an action that left its record out
  // altogether would pass the first one.
  for (const std::string& text : {redeem.ToLogString(), apple.ToLogString(), subscribe.ToLogString()}) {
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_NE(text.find("sku:gold"), std::string::npos) << text;
  }
  EXPECT_NE(subscribe.ToLogString().find("request_store:google"), std::string::npos);
  // An action without a record has to print null and must not dereference the empty pointer.
  EXPECT_NE(IapRedeemAction().ToLogString().find("one_data:null"), std::string::npos);
}
