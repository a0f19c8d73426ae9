/*
 * Turns typed game events into named JSON tables and passes them to VantServicesUtility. Each
 * builder starts a table, fills its fixed keys and ends in Send, the one place where the services
 * library is called and its exceptions are caught. The player-info event takes a longer path: its
 * table is built only inside the callback that brings the advertising identifier. No state is kept
 * between events; the only shared data is the constant table of stop causes.
 */
#include "platform/analytics/PollexCommon.h"

#include "engine/device/Log.h"
#include "engine/text/NumberText.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/services/VantServicesUtility.h"
#include "platform/services/vantservices/VantServicesException.h"

namespace Lanternfall::Platform {

namespace {

using engine::json::JsonValue;

// A missing text becomes a default JsonValue, while a present but empty text stays an empty
// string, so the two remain distinct in the table.
JsonValue TextOrNone(const Kestrix::BaseGame::Nullable<std::string>& text) {
  return text ? JsonValue(*text) : JsonValue();
}

}  // namespace

// Built on the first call and then shared by reference. A new MobileStopCause needs a row here,
// because the lookup uses at(), which throws std::out_of_range for a cause without one.
const std::map<PollexCommon::MobileStopCause, std::string>& PollexCommon::stopCauseStrValues() {
  static const std::map<MobileStopCause, std::string> values = {
      {MobileStopCause::Closed, "app_closed"},
      {MobileStopCause::NoActivity, "no_activity"},
      {MobileStopCause::Crashed, "app_crashed"},
  };
  return values;
}

// Seven digits hide the float's rounding error: 4.99f is stored as about 4.98999977 and comes out
// as "4.99". Larger amounts lose their decimals, so 1234567.89f gives "1234568".
std::string PollexCommon::DecimalText(float value) { return engine::text::FormatGeneral(value, 7); }

void PollexCommon::Send(const std::string& name, JsonValue data) {
  try {
    VantServicesUtility::Instance().SendEventCustom(name, std::move(data));
  } catch (const VantServices::VantServicesException& error) {
    engine::Log::Error("Pollex " + name + " not sent: " + error.what());
  }
}

void PollexCommon::SendEventCustomPlayerMode(const std::string& playingMode, const JsonValue& data) {
  // Anything but an object, an array included, is replaced by an empty table, so the event still
  // goes out with its playing mode.
  JsonValue table = data.IsObject() ? data : JsonValue::MakeObject();
  table.Set("playingMode", playingMode);
  Send("player.mode", std::move(table));
}

void PollexCommon::SendEventCustomGameStop(MobileStopCause stopCause) {
  JsonValue table = JsonValue::MakeObject();
  table.Set("stopCause", stopCauseStrValues().at(stopCause));
  Send("mobile.stop", std::move(table));
}

void PollexCommon::SendEventCustomMobileStart(const Kestrix::BaseGame::Nullable<std::string>& playerId,
                                              const Kestrix::BaseGame::Nullable<std::string>& deviceId,
                                              const Kestrix::BaseGame::Nullable<std::string>& referralCode) {
  JsonValue table = JsonValue::MakeObject();
  // All three keys are set even when their values are absent.
  table.Set("custom_profile_id", TextOrNone(playerId));
  table.Set("device_id", TextOrNone(deviceId));
  table.Set("refer_code", TextOrNone(referralCode));
  Send("mobile.start", std::move(table));
}

void PollexCommon::SendEventCustomPlayerIAP(const std::string& storeTransactionID,
                                            const std::string& tessaroTransactionID, const std::string& itemID,
                                            const std::string& moneyCurrency, float moneyIAP) {
  JsonValue table = JsonValue::MakeObject();
  table.Set("storeTransactionID", storeTransactionID);
  table.Set("tessaroTransactionID", tessaroTransactionID);
  table.Set("itemID", itemID);
  table.Set("moneyCurrency", moneyCurrency);
  table.Set("moneyIAP", DecimalText(moneyIAP));
  Send("player.iap", std::move(table));
}

void PollexCommon::SendEventCustomPlayerIAPSecondaryStore(const std::string& itemID, int32_t itemQuantity,
                                                          const std::string& currency, float moneyIAP) {
  JsonValue table = JsonValue::MakeObject();
  table.Set("itemID", itemID);
  // The quantity goes in as an integer, whereas the price below goes in as text.
  table.Set("itemQuantity", itemQuantity);
  table.Set("currency", currency);
  table.Set("moneyIAP", DecimalText(moneyIAP));
  Send("player.iap.secondaryStore", std::move(table));
}

void PollexCommon::SendEventCustomReferralCode(const Kestrix::BaseGame::Nullable<std::string>& referralCode) {
  JsonValue table = JsonValue::MakeObject();
  table.Set("refer_code", TextOrNone(referralCode));
  Send("refercode", std::move(table));
}

void PollexCommon::SendEventCustomPlayerInfo() {
  // The callback captures nothing, so it stays valid however late the answer comes.
  AdvertisingIdentifier::Request([](const std::string& identifier, bool trackingEnabled, const std::string& error) {
    (void)trackingEnabled;
    JsonValue table = JsonValue::MakeObject();
    // An empty error text marks success. Either branch sends exactly one "player.info" per answer.
    if (error.empty()) {
      table.Set("acq_marketing_id", identifier);
      Send("player.info", std::move(table));
      engine::Log::Info("AdvertisingIdentifier " + identifier);
      return;
    }
    engine::Log::Error("Request GAID/IDFA error : " + error);
    table.Set("acq_marketing_id", kNoMarketingId);
    Send("player.info", std::move(table));
  });
}

}  // namespace Lanternfall::Platform
