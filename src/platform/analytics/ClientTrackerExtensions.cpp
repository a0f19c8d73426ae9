/*
 * Finds the tracker name for a content object and passes both to ClientTrackManager. The name is
 * looked up by the object's class through ClientTrackerAttribute::Of; content that is null or has
 * no name ends in a logged error. A finished tracker is passed on unchanged.
 */
#include "platform/analytics/ClientTrackerExtensions.h"

#include <typeinfo>

#include "engine/device/Log.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/replay/ActorActionHandleClassDeclaration.h"
#include "platform/analytics/ClientTrackManager.h"
#include "platform/analytics/ClientTrackerAttribute.h"

namespace Lanternfall::Platform {

namespace {

std::string FullName(const Kestrix::BaseGame::SerializableTrackerContent& content) {
  auto library = Kestrix::BaseGame::SerializableDataLibrary::Instance();
  // Without a library or an entry for the class, the type name from C++ serves instead, so the
  // error can still name it.
  const auto* entry = library ? library->GetDataClassHierarchyByType(typeid(content)) : nullptr;
  return entry ? entry->FullName() : Kestrix::BaseGame::detail::DemangledTypeName(typeid(content));
}

}  // namespace

void ClientTrackerExtensions::Send(std::shared_ptr<Kestrix::BaseGame::SerializableTracker> tracker) {
  ClientTrackManager::Send(std::move(tracker));
}

void ClientTrackerExtensions::Send(std::shared_ptr<Kestrix::BaseGame::SerializableTrackerContent> trackerContent) {
  if (!trackerContent) {
    engine::Log::Error("no tracker content to send");
    return;
  }
  // typeid on the object itself gives its runtime class, not the base class of the pointer. The
  // null check has to come before this dereference.
  const ClientTrackerAttribute* attribute = ClientTrackerAttribute::Of(typeid(*trackerContent));
  if (!attribute) {
    engine::Log::Error(FullName(*trackerContent) + "  missing  Attribute  ClientTracker");
    return;
  }
  ClientTrackManager::Send(attribute->TrackerName, std::move(trackerContent));
}

}  // namespace Lanternfall::Platform
