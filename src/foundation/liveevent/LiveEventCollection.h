#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/liveevent/LiveEventItem.h"
#include "foundation/liveevent/LiveEventItemDTO.h"
#include "foundation/base/OrderedMap.h"

namespace Kestrix::BaseGame {

// The live events a player's world holds, by id and by type, in reply order.
class LiveEventCollection {
 public:
  using EventMap = OrderedMap<std::string, std::shared_ptr<LiveEventItem>>;
  using RecordList = std::vector<std::shared_ptr<LiveEventItemDTO>>;

  LiveEventCollection() = default;
  // Invalid records are left out. Throws std::invalid_argument on a repeated
  // event id or a repeated parameter key, so a bad reply never replaces a good collection.
  explicit LiveEventCollection(const Nullable<RecordList>& itemDTOs);

  const EventMap& Events() const { return events; }

  // New lists in input order; empty for a none or unknown type.
  std::vector<std::shared_ptr<LiveEventItem>> GetEventsWithType(const Nullable<std::string>& type) const;
  std::shared_ptr<LiveEventItem> GetEventWithType(const Nullable<std::string>& type) const;
  // The records of the ids held, in the order of the ids.
  RecordList GetLiveEvents(const Nullable<std::vector<Nullable<std::string>>>& ids) const;
  // The records a puller does not have yet: effective events, less those whose
  // type maps to a non-empty hash equal to the item's signature.
  RecordList GetUpdatedLiveEvents(const Nullable<OrderedMap<std::string, Nullable<std::string>>>& hashes,
                                  int64_t currentTime) const;

 private:
  EventMap events;
  OrderedMap<std::string, std::vector<std::string>> eventTypeMap;
};

}  // namespace Kestrix::BaseGame
