/*
 * Indexes a reply's live events by id and by type, then answers lookups from both maps. The
 * constructor fills the maps together, and the type map stores only ids, so a lookup by type goes
 * on through the id map to reach the item.
 */
#include "foundation/liveevent/LiveEventCollection.h"

#include <stdexcept>

namespace Kestrix::BaseGame {

LiveEventCollection::LiveEventCollection(const Nullable<RecordList>& itemDTOs) {
  if (!itemDTOs) return;
  for (const auto& dto : *itemDTOs) {
    auto item = std::make_shared<LiveEventItem>(dto);
    // Must come before the dereferences below: it rules out a null record and a missing id or
    // type. A removed record is skipped here too, so its id cannot clash with a valid one.
    if (!item->IsValid()) continue;
    const std::string& id = *dto->EventId;
    if (!events.Add(id, item)) throw std::invalid_argument("LiveEventCollection: repeated event id " + id);
    eventTypeMap[*dto->EventType].push_back(id);
  }
}

std::vector<std::shared_ptr<LiveEventItem>> LiveEventCollection::GetEventsWithType(
    const Nullable<std::string>& type) const {
  std::vector<std::shared_ptr<LiveEventItem>> items;
  if (!type) return items;
  const auto* ids = eventTypeMap.Find(*type);
  if (!ids) return items;
  for (const auto& id : *ids)
    if (const auto* item = events.Find(id)) items.push_back(*item);
  return items;
}

std::shared_ptr<LiveEventItem> LiveEventCollection::GetEventWithType(const Nullable<std::string>& type) const {
  auto items = GetEventsWithType(type);
  return items.empty() ? nullptr : items.front();
}

LiveEventCollection::RecordList LiveEventCollection::GetLiveEvents(
    const Nullable<std::vector<Nullable<std::string>>>& ids) const {
  RecordList records;
  if (!ids) return records;
  for (const auto& id : *ids) {
    if (!id) continue;
    if (const auto* item = events.Find(*id)) records.push_back((*item)->InternalData);
  }
  return records;
}

LiveEventCollection::RecordList LiveEventCollection::GetUpdatedLiveEvents(
    const Nullable<OrderedMap<std::string, Nullable<std::string>>>& hashes, int64_t currentTime) const {
  RecordList records;
  for (const auto& [id, item] : events) {
    // LiveEventItem ignores the time here, so events that are over or have not begun are sent too.
    if (!item->IsEffectiveLive(currentTime, "UTC")) continue;
    if (hashes) {
      const auto* hash = hashes->Find(*item->InternalData->EventType);
      // With type "A" mapped to "x", an "A" event signed "x" is skipped, while one signed "y" or
      // unsigned is sent.
      if (hash && *hash && !(*hash)->empty() && *hash == item->Signature) continue;
    }
    records.push_back(item->InternalData);
  }
  return records;
}

}  // namespace Kestrix::BaseGame
