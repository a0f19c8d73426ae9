// Record and action declarations of the shop that carry the schedule or travel as actions.
#include "foundation/ActionAttribute.h"
#include "foundation/ActionParameterAttribute.h"
#include "foundation/KestrixShopData.h"
#include "foundation/KestrixShopPromotionEvent.h"
#include "foundation/KestrixShopRedeemAction.h"
#include "foundation/KestrixShopRefreshAction.h"
#include "foundation/KestrixShopRefreshPromotionPacks2Action.h"
#include "foundation/KestrixShopRefreshResponse.h"
#include "foundation/SerializableDataRegistration.h"

using namespace Kestrix::BaseGame;

// The quoted keys are separate from the member names, so renaming promotionEvents leaves
// "promotion_events" unchanged.
KX_RECORD(Kestrix::BaseGame::KestrixShopData) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopData"));
  KX_FIELD("categories", categories);
  KX_FIELD("offers", offers);
  KX_FIELD("promotion_events", promotionEvents);
}

// The base is declared as well as inherited in C++, because the record system follows the Base
// link and not the C++ class itself.
KX_RECORD(Kestrix::BaseGame::KestrixShopPromotionEvent) {
  c.Base<EventActivity>();
  // The wire name has the plural "s" the server has always used.
  c.Attribute(SerializableDataClassAttribute("KestrixShopPromotionEvents"));
  KX_FIELD("event_name", eventName);
  KX_FIELD("category_name", categoryName);
  KX_FIELD("slots", slots);
}

// The shop member goes under "shop", not "shopData"; rev is also the parameter name of
// KestrixShopRefreshAction.
KX_RECORD(Kestrix::BaseGame::KestrixShopRefreshResponse) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopRefreshResponse"));
  KX_FIELD("rev", rev);
  KX_FIELD("shop", shopData);
}

// No action name is given, so the class's short name stands in. The Player channel leaves
// HasPreHandler false.
KX_RECORD(Kestrix::BaseGame::KestrixShopRefreshAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("rev"), rev);
}

// The replay channel sets HasPreHandler to true in the ActionAttribute constructor, so a redeem is
// applied locally before it is sent.
KX_RECORD(Kestrix::BaseGame::KestrixShopRedeemAction) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_PROPERTY_ATTR(ActionParameterAttribute("offer_id"), offerId);
}

// Without the Base link, ActionLibrary could not trace this class to BaseAction and would leave it
// out of its map.
KX_RECORD(Kestrix::BaseGame::KestrixShopRefreshPromotionPacks2Action) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
}
