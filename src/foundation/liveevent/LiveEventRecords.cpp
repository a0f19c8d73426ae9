// Record and action declarations of live events.
#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/liveevent/ActiveLiveEventConfig.h"
#include "foundation/liveevent/LiveEventItemAdditionalParamDTO.h"
#include "foundation/liveevent/LiveEventItemDTO.h"
#include "foundation/liveevent/LiveEventsResponseDTO.h"
#include "foundation/liveevent/PullLiveEvent.h"
#include "foundation/liveevent/PullLiveEventById.h"
#include "foundation/records/SerializableDataRegistration.h"

using namespace Kestrix::BaseGame;

// The quoted names are the keys of the serialized form, so a member can be renamed without
// changing the format, but a key cannot.
KX_RECORD(Kestrix::BaseGame::LiveEventItemDTO) {
  // Brings in the schedule part. The begin and end times and the activities that LiveEventItem
  // reads are inherited, which is why no field below declares them.
  c.Base<EventActivity>();
  c.Attribute(SerializableDataClassAttribute("LiveEventItemDTO"));
  KX_FIELD("event_id", EventId);
  KX_FIELD("event_name", EventName);
  KX_FIELD("event_type", EventType);
  KX_FIELD("warmup_time", WarmupTime);
  KX_FIELD("is_removed", IsRemoved);
  KX_FIELD("additional_params", AdditionalParams);
  KX_FIELD("tags", Tags);
  KX_FIELD("tag_category", TagCategory);
}

KX_RECORD(Kestrix::BaseGame::LiveEventItemAdditionalParamDTO) {
  c.Attribute(SerializableDataClassAttribute("LiveEventItemAdditionalParamDTO"));
  KX_FIELD("key", Key);
  KX_FIELD("value", Value);
}

KX_RECORD(Kestrix::BaseGame::LiveEventsResponseDTO) {
  c.Attribute(SerializableDataClassAttribute("LiveEventsResponseDTO"));
  KX_FIELD("events", Events);
  KX_FIELD("version", Version);
  // The reply's key for the server clock; the version above it is a separate number.
  KX_FIELD("server_time", ServerTime);
}

KX_RECORD(Kestrix::BaseGame::ActiveLiveEventConfig) {
  c.Base<ReplayAction>();
  // The server alone applies it.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay).SetHasPreHandler(false));
  // The parameter name is shorter than the member's, so neither can be derived from the other.
  KX_PROPERTY_ATTR(ActionParameterAttribute("live_event_ver"), liveEventVersion);
}

KX_RECORD(Kestrix::BaseGame::PullLiveEvent) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  // The map has the shape LiveEventCollection::GetUpdatedLiveEvents takes, where none means that
  // no event is skipped.
  KX_PROPERTY_ATTR(ActionParameterAttribute("live_event_hashes"), LiveEventConfigHashes);
}

KX_RECORD(Kestrix::BaseGame::PullLiveEventById) {
  c.Base<BaseAction>();
  c.Attribute(ActionAttribute(ActionChannel::Player));
  // The list has the shape LiveEventCollection::GetLiveEvents takes, which passes over none
  // entries and ids it does not hold.
  KX_PROPERTY_ATTR(ActionParameterAttribute("ids"), Ids);
}
