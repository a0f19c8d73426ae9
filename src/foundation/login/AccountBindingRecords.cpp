// Record declarations of the account-binding actions and replies and of the
// device-status query. Platforms travel as member names both ways ("GooglePlay"
// for 1): the replies are read by name, so the requests are written so too.
#include "foundation/login/AccountServicePlatform.h"
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/login/DevicePlatform.h"
#include "foundation/login/PlatformBindBlankAction.h"
#include "foundation/login/PlatformBindExistAction.h"
#include "foundation/login/PlatformBindNewProfileAction.h"
#include "foundation/login/PlatformBindProfilePreviewAction.h"
#include "foundation/login/PlatformBindQueryStatusAction.h"
#include "foundation/login/PlatformBindQueryTokenAction.h"
#include "foundation/login/PlatformBindQueryTokenResponse.h"
#include "foundation/login/PlatformBindResponse.h"
#include "foundation/login/PlatformBindResult.h"
#include "foundation/login/PlatformBindStatusResponse.h"
#include "foundation/login/QueryDeviceStatusAction.h"
#include "foundation/login/QueryDeviceStatusResponse.h"
#include "foundation/records/SerializableDataRegistration.h"

using Kestrix::BaseGame::ActionAttribute;
using Kestrix::BaseGame::ActionChannel;
using Kestrix::BaseGame::ActionParameterAttribute;
using Kestrix::BaseGame::SerializableDataClassAttribute;

// These strings are the written form of a platform. Renaming a C++ enumerator leaves the format
// alone as long as its string stays the same.
KX_ENUM(Kestrix::BaseGame::DevicePlatform) {
  using T = Kestrix::BaseGame::DevicePlatform;
  e.Member("None", T::None);
  e.Member("Any", T::Any);
  e.Member("Agent", T::Agent);
  e.Member("Windows", T::Windows);
  e.Member("Mac", T::Mac);
  e.Member("Apple", T::Apple);
  e.Member("GooglePlay", T::GooglePlay);
  e.Member("WeChat", T::WeChat);
  e.Member("Max", T::Max);
}

// A separate set of names from DevicePlatform, although "Apple", "GooglePlay" and "WeChat" occur
// in both. "Facebook" is registered only here and "Windows" only there, so a name must be read
// with the right enum.
KX_ENUM(Kestrix::BaseGame::AccountServicePlatform) {
  using T = Kestrix::BaseGame::AccountServicePlatform;
  e.Member("AppleGameCenter", T::AppleGameCenter);
  e.Member("Apple", T::Apple);
  e.Member("GooglePlayGame", T::GooglePlayGame);
  e.Member("GooglePlay", T::GooglePlay);
  e.Member("Facebook", T::Facebook);
  e.Member("WeChat", T::WeChat);
  e.Member("Weibo", T::Weibo);
}

// The leading E belongs to the registered names: "Success" would match no member here.
KX_ENUM(Kestrix::BaseGame::PlatformBindResult) {
  using T = Kestrix::BaseGame::PlatformBindResult;
  e.Member("ESuccess", T::ESuccess);
  e.Member("EFailed", T::EFailed);
  e.Member("EAlreadyBoundSameToken", T::EAlreadyBoundSameToken);
  e.Member("EAlreadyBoundAnotherToken", T::EAlreadyBoundAnotherToken);
}

// Carries the device id but no device platform, unlike the exist and new-profile actions below.
KX_RECORD(Kestrix::BaseGame::PlatformBindBlankAction) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  // Each bind action here goes out on the Player channel and switches the pre-handler off
  // explicitly.
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  // The parameter splits "un_bind" in two, so it must be typed as it stands and not as "unbind".
  KX_FIELD_ATTR(ActionParameterAttribute("un_bind_previous_profile"), UnBindPreviousProfile);
  KX_PROPERTY_ATTR(ActionParameterAttribute("platform"), AccountServicePlatform);
  KX_PROPERTY_ATTR(ActionParameterAttribute("token"), AccountServiceToken);
  KX_PROPERTY_ATTR(ActionParameterAttribute("device_id"), DeviceId);
}

// Has the same four parameters as PlatformBindNewProfileAction, so the parameters alone do not
// show which of the two was sent; the action type does.
KX_RECORD(Kestrix::BaseGame::PlatformBindExistAction) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  KX_PROPERTY_ATTR(ActionParameterAttribute("platform"), AccountServicePlatform);
  KX_PROPERTY_ATTR(ActionParameterAttribute("token"), AccountServiceToken);
  // Two platforms travel in this action: "platform" belongs to the account service the token goes
  // with, "device_platform" to the device the id goes with.
  KX_PROPERTY_ATTR(ActionParameterAttribute("device_platform"), DevicePlatform);
  KX_PROPERTY_ATTR(ActionParameterAttribute("device_id"), DeviceId);
}

// Keep the parameter names in step with PlatformBindExistAction if both are to go on describing
// the account and device alike.
KX_RECORD(Kestrix::BaseGame::PlatformBindNewProfileAction) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  KX_PROPERTY_ATTR(ActionParameterAttribute("platform"), AccountServicePlatform);
  KX_PROPERTY_ATTR(ActionParameterAttribute("token"), AccountServiceToken);
  KX_PROPERTY_ATTR(ActionParameterAttribute("device_platform"), DevicePlatform);
  KX_PROPERTY_ATTR(ActionParameterAttribute("device_id"), DeviceId);
}

KX_RECORD(Kestrix::BaseGame::PlatformBindProfilePreviewAction) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  // The members are named differently here, but the parameters are the same "platform" and "token"
  // as in the other actions.
  KX_FIELD_ATTR(ActionParameterAttribute("platform"), TargetPlatform);
  KX_FIELD_ATTR(ActionParameterAttribute("token"), SocialToken);
}

KX_RECORD(Kestrix::BaseGame::PlatformBindQueryStatusAction) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  KX_PROPERTY_ATTR(ActionParameterAttribute("platform"), AccountServicePlatform);
  KX_PROPERTY_ATTR(ActionParameterAttribute("token"), AccountServiceToken);
  // Sent in addition to the platform and token; no other action declared here has a display name.
  KX_PROPERTY_ATTR(ActionParameterAttribute("display_name"), DisplayName);
}

// Sends no token, since the token is what it asks for; PlatformBindQueryTokenResponse has the
// field for it.
KX_RECORD(Kestrix::BaseGame::PlatformBindQueryTokenAction) {
  c.Base<Kestrix::BaseGame::BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player).SetHasPreHandler(false));
  KX_PROPERTY_ATTR(ActionParameterAttribute("platform"), AccountServicePlatform);
}

KX_RECORD(Kestrix::BaseGame::PlatformBindResponse) {
  c.Attribute(SerializableDataClassAttribute("PlatformBindResponse"));
  // This reply says "target_platform" where the other two bind replies say "platform", so the key
  // cannot be shared between them.
  KX_FIELD("target_platform", TargetPlatform);
  KX_FIELD("bind_token", BindToken);
  KX_FIELD("result", Result);
}

KX_RECORD(Kestrix::BaseGame::PlatformBindStatusResponse) {
  c.Attribute(SerializableDataClassAttribute("PlatformBindStatusResponse"));
  KX_FIELD("platform", Platform);
  KX_FIELD("social_token", SocialToken);
  KX_FIELD("bound_profile_id", BoundProfileId);
}

// The key is "social_token", as in the status reply, though the member is called PlatformToken.
KX_RECORD(Kestrix::BaseGame::PlatformBindQueryTokenResponse) {
  c.Attribute(SerializableDataClassAttribute("PlatformBindQueryTokenResponse"));
  KX_FIELD("platform", Platform);
  KX_FIELD("social_token", PlatformToken);
}

// Declared as a plain data record despite its name: it has no BaseAction base, no ActionAttribute
// and therefore no channel, and its members are ordinary fields, not action parameters.
KX_RECORD(Kestrix::BaseGame::QueryDeviceStatusAction) {
  c.Attribute(SerializableDataClassAttribute("QueryDeviceStatusAction"));
  KX_FIELD("platform", Platform);
  KX_FIELD("device_id", DeviceId);
}

KX_RECORD(Kestrix::BaseGame::QueryDeviceStatusResponse) {
  c.Attribute(SerializableDataClassAttribute("QueryDeviceStatusResponse"));
  KX_FIELD("error_code", ErrorCode);
  // The key says "error_string" while the member is ErrorMessage; the text travels beside the
  // code, not in place of it.
  KX_FIELD("error_string", ErrorMessage);
  KX_FIELD("has_profile", HasProfile);
}
