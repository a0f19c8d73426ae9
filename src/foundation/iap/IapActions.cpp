// Action declarations of purchases and subscriptions, and the subscribe reply.
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/iap/IapGetNewSubscriptionTransactionAction.h"
#include "foundation/iap/IapRedeemAction.h"
#include "foundation/iap/IapRedeemAppleAction.h"
#include "foundation/iap/IapStartAction.h"
#include "foundation/iap/IapSubscribeAction.h"
#include "foundation/iap/IapSubscribeActionResult.h"
#include "foundation/iap/IapSubscriptionTransactionApplyUpdateAction.h"
#include "foundation/records/SerializableDataRegistration.h"

using namespace Kestrix::BaseGame;

// The quoted texts are the wire names and need not resemble the members: TransactionUpdate travels
// as "update".
KX_RECORD(Kestrix::BaseGame::IapSubscribeActionResult) {
  c.Attribute(SerializableDataClassAttribute("IapSubscribeActionResult"));
  KX_FIELD("update", TransactionUpdate);
  KX_FIELD("message", Message);
}

// Parameters are bound by the quoted name, not by the member name, so renaming a member keeps the
// protocol while editing the quoted text changes it.
KX_RECORD(Kestrix::BaseGame::IapStartAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("bundld_id"), bundleId);
  KX_PROPERTY_ATTR(ActionParameterAttribute("offer_id"), offerId);
}

// These three objects are the whole request. The action's log text is written by hand, so a
// parameter added here does not show up there by itself.
KX_RECORD(Kestrix::BaseGame::IapRedeemAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("one_data"), OneData);
  KX_PROPERTY_ATTR(ActionParameterAttribute("tessaro_receipt"), TessaroReceipt);
  KX_PROPERTY_ATTR(ActionParameterAttribute("store_product"), StoreProduct);
}

// Declares the same parameters as IapRedeemAction except for the Tessaro receipt; the proof of
// purchase travels inside one_data alone.
KX_RECORD(Kestrix::BaseGame::IapRedeemAppleAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("one_data"), OneData);
  KX_PROPERTY_ATTR(ActionParameterAttribute("store_product"), StoreProduct);
}

// Takes the three objects of a redeem plus four texts about the request. Those carry a "request_"
// prefix on the wire that the members lack, for example Store as "request_store".
KX_RECORD(Kestrix::BaseGame::IapSubscribeAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("one_data"), OneData);
  KX_PROPERTY_ATTR(ActionParameterAttribute("tessaro_receipt"), TessaroReceipt);
  KX_PROPERTY_ATTR(ActionParameterAttribute("store_product"), StoreProduct);
  KX_PROPERTY_ATTR(ActionParameterAttribute("request_store"), Store);
  KX_PROPERTY_ATTR(ActionParameterAttribute("request_device_id"), DeviceId);
  KX_PROPERTY_ATTR(ActionParameterAttribute("request_price"), Price);
  KX_PROPERTY_ATTR(ActionParameterAttribute("request_generation"), Generation);
}

// Has no parameters of its own; the declaration still needs the base and the channel.
KX_RECORD(Kestrix::BaseGame::IapGetNewSubscriptionTransactionAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
}

// Derives from ReplayAction, not BaseAction, and uses the asynchronous replay channel, unlike the
// other actions declared here.
KX_RECORD(Kestrix::BaseGame::IapSubscriptionTransactionApplyUpdateAction) {
  c.Base<ReplayAction>();
  // The client has already merged the update; only the server replays it.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
  // Only the revision number is sent; the merged transactions themselves are not among the
  // parameters.
  KX_PROPERTY_ATTR(ActionParameterAttribute("rev"), Revision);
}
