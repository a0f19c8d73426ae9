#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/IapOneData.h"
#include "foundation/IapTessaroReceipt.h"

using namespace Kestrix::BaseGame;

TEST(IapLogTextTest, ProofOfPurchaseNeverAppearsInLogText) {
  IapOneData one;
  one.sku = "com.example.gold";
  one.orderId = "GPA.1234";
  one.token = "tok-SECRET-1";
  one.originalJson = "{\"purchaseToken\":\"tok-SECRET-1\"}";
  one.signature = "sig-SECRET-2";
  one.receipt = "rec-SECRET-3";
  const std::string text = one.ToLogString();
  EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
  EXPECT_NE(text.find("com.example.gold"), std::string::npos) << text;
  EXPECT_NE(text.find("GPA.1234"), std::string::npos) << text;
  EXPECT_NE(text.find("token:<hidden 12 bytes>"), std::string::npos) << text;

  IapTessaroReceipt receipt;
  receipt.transactionId = "T-1";
  receipt.purchaseData = "pd-SECRET-4";
  receipt.renewalData = std::make_shared<IapTessaroRenewStatus>();
  receipt.renewalData->status = "RENEWING";
  const std::string receiptText = receipt.ToLogString();
  EXPECT_EQ(receiptText.find("SECRET"), std::string::npos) << receiptText;
  EXPECT_NE(receiptText.find("T-1"), std::string::npos) << receiptText;
  EXPECT_NE(receiptText.find("RENEWING"), std::string::npos) << receiptText;
  // None stays visible as none, so a missing token can still be diagnosed.
  EXPECT_NE(IapOneData().ToLogString().find("token:null"), std::string::npos);
}
