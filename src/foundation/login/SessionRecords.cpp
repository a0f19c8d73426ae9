// Record declarations of the session layer: the login request and reply, the
// preference and profile-name records.
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/login/ChangeProfileNameDTO.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/liveevent/LiveEventsResponseDTO.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/records/SerializableDataRegistration.h"

using Kestrix::BaseGame::ActionParameterAttribute;
using Kestrix::BaseGame::SerializableDataClassAttribute;

// No ActionAttribute: the login request is not a channel action.
KX_RECORD(Kestrix::BaseGame::LoginRequest) {
  // LoginRequest derives from an action, so it names BaseAction as its base; the other three
  // records here derive straight from SerializableDataBase and name none.
  c.Base<Kestrix::BaseGame::BaseAction>();
  // This text is what "s_t" carries at the top of the body, so changing it changes the request.
  c.Attribute(SerializableDataClassAttribute("LoginRequest"));
  // The attribute's text is the key on the wire. It is written out separately from the member
  // name, so a member can be renamed while its key stays.
  KX_PROPERTY_ATTR(ActionParameterAttribute("device_model"), DeviceModel);
  KX_PROPERTY_ATTR(ActionParameterAttribute("device_family"), DeviceFamily);
  KX_PROPERTY_ATTR(ActionParameterAttribute("system_name"), SystemName);
  KX_PROPERTY_ATTR(ActionParameterAttribute("system_version"), SystemVersion);
  KX_PROPERTY_ATTR(ActionParameterAttribute("game_language"), GameLanguage);
  KX_PROPERTY_ATTR(ActionParameterAttribute("country"), Country);
  KX_PROPERTY_ATTR(ActionParameterAttribute("acq_marketing_id"), AcqMarketingId);
  KX_PROPERTY_ATTR(ActionParameterAttribute("time_zone"), TimeZone);
  KX_PROPERTY_ATTR(ActionParameterAttribute("client_version"), ClientVersion);
  KX_PROPERTY_ATTR(ActionParameterAttribute("patch_version"), PatchVersion);
  KX_PROPERTY_ATTR(ActionParameterAttribute("config_hashes"), ConfigHashes);
  KX_PROPERTY_ATTR(ActionParameterAttribute("live_event_hashes"), LiveEventConfigHashes);
  KX_PROPERTY_ATTR(ActionParameterAttribute("live_event_version"), LiveEventVersion);
  // Neither this key nor "c_data" can be derived from its member name; this list is where the two
  // are tied together.
  KX_PROPERTY_ATTR(ActionParameterAttribute("f_data"), FBDeferredDeepLink);
  KX_PROPERTY_ATTR(ActionParameterAttribute("c_data"), ConversionData);
  KX_PROPERTY_ATTR(ActionParameterAttribute("abgroup_name"), ABGroupName);
  KX_PROPERTY_ATTR(ActionParameterAttribute("abgroup_id"), ABGroupId);
}

// The reply nests further records, among them the preference and profile-name records declared
// below.
KX_RECORD(Kestrix::BaseGame::LoginResponseDTO) {
  c.Attribute(SerializableDataClassAttribute("LoginResponseDTO"));
  KX_PROPERTY("player_profile_dto", PlayerProfileDTO);
  // LoginResponseDTO.h merely forward-declares this type and the next, so their full headers are
  // included above.
  KX_PROPERTY("config_response_dto", ConfigResponseDTO);
  KX_PROPERTY("live_event_dto", LiveEventsDTO);
  KX_PROPERTY("preference", Preference);
  KX_PROPERTY("session_id", SessionId);
  KX_PROPERTY("profile_name", ProfileName);
  KX_PROPERTY("change_profile_name_info", ChangeProfileNameInfo);
  KX_PROPERTY("profile_id", ProfileId);
  KX_PROPERTY("server_time", ServerTime);
  KX_PROPERTY("last_game_version", LastGameVersion);
  // Stored with all 64 bits; SessionRandomSeed cuts it down, so 4294967297 gives 1 and 4294967295
  // gives -1.
  KX_PROPERTY("random_seed", RandomSeed);
}

// Nested under "preference" in the login reply.
KX_RECORD(Kestrix::BaseGame::PlayerPreferenceDTO) {
  c.Attribute(SerializableDataClassAttribute("PlayerPreferenceDTO"));
  KX_PROPERTY("time_zone", TimeZone);
  KX_PROPERTY("tag", Tag);
}

// Nested under "change_profile_name_info" in the login reply.
KX_RECORD(Kestrix::BaseGame::ChangeProfileNameDTO) {
  c.Attribute(SerializableDataClassAttribute("ChangeProfileNameDTO"));
  KX_PROPERTY("last_change_timestamp", LastChangeTimestamp);
  KX_PROPERTY("is_auto_set", IsAutoSet);
}
