/*
 * Fetches a command's detail record through the data facade's cache. A hit ends the routine at
 * once; otherwise it waits for a read with the overlay up, then looks in the cache again.
 */
#include "story/commands/DetailCommandReader.h"

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "game/facade/DataCenter.h"
#include "story/services/StoryServices.h"

namespace Framework {

engine::Routine DetailCommandReader::Read(int32_t commandId, std::shared_ptr<Record> result) {
  using Lanternfall::Data::DataCenter;
  auto progression = DataCenter::Instance().PlayerProgression();
  // Taken once before the wait, so the read and both lookups use the same key; without a
  // progression both numbers are 0.
  const int32_t season = progression ? progression->currentSeason() : 0;
  const int32_t episode = progression ? progression->currentEpisode() : 0;
  *result = DataCenter::Instance().GetDetailCommand(season, episode, commandId);
  if (*result) co_return;
  auto overlay = StoryServices::Current().loadingOverlay;
  if (overlay) overlay->Show();
  auto read = DataCenter::Instance().ReadDetailCommand(season, episode, commandId);
  co_await read;
  if (overlay) overlay->Hide();
  *result = DataCenter::Instance().GetDetailCommand(season, episode, commandId);
  if (!*result) {
    engine::Log::Warning(engine::text::Format("Command {0}: {1}", commandId, DataCenter::DetailCommandMissingMessage));
  }
}

}  // namespace Framework
