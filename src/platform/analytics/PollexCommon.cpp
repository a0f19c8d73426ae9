#include "platform/analytics/PollexCommon.h"

#include "engine/json/JsonValue.h"
#include "platform/services/VantServicesUtility.h"

namespace Lanternfall::Platform {

void PollexCommon::SendEventCustomReferralCode(const Kestrix::BaseGame::Nullable<std::string>& referralCode) {
  auto data = engine::json::JsonValue::MakeObject();
  data.Set("refer_code", referralCode ? engine::json::JsonValue(*referralCode) : engine::json::JsonValue());
  VantServicesUtility::Instance().SendEventCustom("refercode", std::move(data));
}

}  // namespace Lanternfall::Platform
