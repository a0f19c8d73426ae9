// Record and action declarations of the shop that carry the schedule or travel as actions.
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/shop/KestrixShopData.h"
#include "foundation/shop/KestrixShopPromotionEvent.h"
#include "foundation/shop/KestrixShopRedeemAction.h"
#include "foundation/shop/KestrixShopRefreshAction.h"
#include "foundation/shop/KestrixShopRefreshPromotionPacks2Action.h"
#include "foundation/shop/KestrixShopRefreshResponse.h"
#include "foundation/records/SerializableDataRegistration.h"

using namespace Kestrix::BaseGame;

KX_RECORD(Kestrix::BaseGame::KestrixShopData) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopData"));
  KX_FIELD("categories", categories);
  KX_FIELD("offers", offers);
  // The string is the wire key and the second argument the C++ member, so renaming the member
  // leaves the format alone while editing the string changes it.
  KX_FIELD("promotion_events", promotionEvents);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopPromotionEvent) {
  // Only the three members this class adds are listed below; the span and windows belong to
  // EventActivity, named here as the base.
  c.Base<EventActivity>();
  // The wire name has the plural "s" the server has always used.
  c.Attribute(SerializableDataClassAttribute("KestrixShopPromotionEvents"));
  KX_FIELD("event_name", eventName);
  KX_FIELD("category_name", categoryName);
  KX_FIELD("slots", slots);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopRefreshResponse) {
  c.Attribute(SerializableDataClassAttribute("KestrixShopRefreshResponse"));
  KX_FIELD("rev", rev);
  KX_FIELD("shop", shopData);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopRefreshAction) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  KX_PROPERTY_ATTR(ActionParameterAttribute("rev"), rev);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopRedeemAction) {
  c.Base<ReplayAction>();
  // Unlike the two refresh actions, which use BaseAction and the Player channel, redeeming derives
  // from ReplayAction and goes through PlayerAsyncReplay.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_PROPERTY_ATTR(ActionParameterAttribute("offer_id"), offerId);
}

KX_RECORD(Kestrix::BaseGame::KestrixShopRefreshPromotionPacks2Action) {
  c.Base<BaseAction>();
  // No parameter is declared here, whereas KestrixShopRefreshAction sends its rev.
  c.Attribute(ActionAttribute(ActionChannel::Player));
}
