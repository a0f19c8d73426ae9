#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/actions/BaseAction.h"
#include "foundation/config/GameConfigSignature.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

// The whole body of the login request, written in the auto form (top-level
// "s_t"). Not a channel action: it carries no ActionAttribute.
class LoginRequest : public BaseAction {
 public:
  Nullable<std::string> DeviceModel;     // "device_model"
  Nullable<std::string> DeviceFamily;    // "device_family"
  Nullable<std::string> SystemName;      // "system_name"
  Nullable<std::string> SystemVersion;   // "system_version"
  Nullable<std::string> GameLanguage;    // "game_language"
  Nullable<std::string> Country;         // "country", never set by the client
  Nullable<std::string> AcqMarketingId;  // "acq_marketing_id"
  Nullable<std::string> TimeZone;        // "time_zone"
  Nullable<std::string> ClientVersion;   // "client_version"
  Nullable<std::string> PatchVersion;    // "patch_version"
  Nullable<std::vector<std::shared_ptr<GameConfigSignature>>> ConfigHashes;  // "config_hashes"
  Nullable<OrderedMap<std::string, Nullable<std::string>>> LiveEventConfigHashes;  // "live_event_hashes"
  int64_t LiveEventVersion = 0;              // "live_event_version"
  Nullable<std::string> FBDeferredDeepLink;  // "f_data"
  Nullable<std::string> ConversionData;      // "c_data"
  Nullable<std::string> ABGroupName;         // "abgroup_name"
  int32_t ABGroupId = 0;                     // "abgroup_id"
};

}  // namespace Kestrix::BaseGame
