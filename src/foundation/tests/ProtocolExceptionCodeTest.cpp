/*
 * Pins the numbers of the Iap, shop and tournament error codes, so that an enumerator inserted,
 * removed or reordered before a listed one shows up as a failed row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/errors/ExceptionCode.h"
#include "foundation/errors/IapExceptionCode.h"
#include "foundation/errors/ShopExceptionCode.h"
#include "foundation/errors/TournamentExceptionCode.h"

using namespace Kestrix::BaseGame;

TEST(ProtocolExceptionCodeTest, CodesKeepTheirNumbers) {
  struct Case {
    const char* name;
    int32_t code;
    int32_t expected;
  };
  // The numbers are written out as literals rather than taken from the range constants, because a
  // moved constant would otherwise move both sides of the comparison.
  const std::vector<Case> cases = {
      {"Iap first", static_cast<int32_t>(IapExceptionCode::Unkonwn), 0x11001},
      {"Iap RequestMissPrice", static_cast<int32_t>(IapExceptionCode::RequestMissPrice), 0x1100A},
      {"Iap PendingTransactionInvalid", static_cast<int32_t>(IapExceptionCode::PendingTransactionInvalid), 0x1100B},
      {"Iap ValidationNotSupported", static_cast<int32_t>(IapExceptionCode::ValidationNotSupported), 0x11010},
      {"Iap last", static_cast<int32_t>(IapExceptionCode::SubscribeBundleIdInvalid), 0x11013},
      {"Shop first", static_cast<int32_t>(ShopExceptionCode::Unkonwn), 0x18001},
      {"Shop last", static_cast<int32_t>(ShopExceptionCode::PromotionPackActiveStatusInvalid), 0x18005},
      // Tournament codes reuse the first shop numbers, not the tournament range.
      {"Tournament first", static_cast<int32_t>(TournamentExceptionCode::Unkonwn), 0x18001},
      {"Tournament last", static_cast<int32_t>(TournamentExceptionCode::AlreadyGotReward), 0x18003},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, c.expected) << c.name;
  // The first code of these two enumerations must equal the start of its range in ExceptionCode,
  // so either side changed alone fails here.
  EXPECT_EQ(static_cast<int32_t>(IapExceptionCode::Unkonwn), ExceptionCode::IapExceptionCodeStart);
  EXPECT_EQ(static_cast<int32_t>(ShopExceptionCode::Unkonwn), ExceptionCode::ShopExceptionCodeStart);
}
