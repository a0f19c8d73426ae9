#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Platform {

// One builder per custom event of the services library. Each fills a new
// table and hands it to the session keeper, which pushes, queues or drops it;
// nothing here reports a failure to its caller.
class PollexCommon {
 public:
  enum class MobileStopCause { Closed = 0, NoActivity = 1, Crashed = 2 };
  // The "stopCause" text of each cause.
  static const std::map<MobileStopCause, std::string>& stopCauseStrValues();

  // The advertising identifier as the library's unknown one when the platform has none.
  static constexpr const char* kNoMarketingId = "00000000-0000-0000-0000-000000000000";

  // data: a key-value object, or null for none; it is copied, never changed.
  static void SendEventCustomPlayerMode(const std::string& playingMode, const engine::json::JsonValue& data);
  static void SendEventCustomGameStop(MobileStopCause stopCause);
  static void SendEventCustomMobileStart(const Kestrix::BaseGame::Nullable<std::string>& playerId,
                                         const Kestrix::BaseGame::Nullable<std::string>& deviceId,
                                         const Kestrix::BaseGame::Nullable<std::string>& referralCode);
  static void SendEventCustomPlayerIAP(const std::string& storeTransactionID, const std::string& tessaroTransactionID,
                                       const std::string& itemID, const std::string& moneyCurrency, float moneyIAP);
  static void SendEventCustomPlayerIAPSecondaryStore(const std::string& itemID, int32_t itemQuantity,
                                                     const std::string& currency, float moneyIAP);
  static void SendEventCustomReferralCode(const Kestrix::BaseGame::Nullable<std::string>& referralCode);
  // Asks the platform for the advertising identifier; "player.info" goes when it answers.
  static void SendEventCustomPlayerInfo();

  // A price or count turned into text before it goes into a table: the general
  // form with up to seven significant digits (0.99 gives "0.99").
  static std::string DecimalText(float value);

 private:
  // Through the session keeper; a library error is logged, never thrown on.
  static void Send(const std::string& name, engine::json::JsonValue data);
};

}  // namespace Lanternfall::Platform
