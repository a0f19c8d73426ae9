/*
 * Builds, compares and gates episode descriptors. Whether an id was passed in decides between side
 * and main episode at construction, and ToString and Equals follow that flag.
 */
#include "game/shell/EpisodeInfo.h"

#include "engine/text/Format.h"

namespace Lanternfall {

EpisodeInfo::EpisodeInfo(Kestrix::BaseGame::Nullable<std::string> title, int season, int episode,
                         Kestrix::BaseGame::Nullable<std::string> surveyURL, Kestrix::BaseGame::Nullable<std::string> id,
                         Kestrix::BaseGame::Nullable<std::string> thumbnailPath)
    : title(std::move(title)),
      season(season),
      episode(episode),
      surveyURL(std::move(surveyURL)),
      id(std::move(id)),
      thumbnailPath(std::move(thumbnailPath)) {
  // Has to run before the next line fills in an id, or a main episode would count as a side
  // episode. The member is read because the parameter has been moved from.
  sideEpisode = this->id && !this->id->empty();
  if (!this->id) this->id = engine::text::Format(IdPattern, season, episode);
}

std::string EpisodeInfo::ToString() {
  if (!sideEpisode && (!id || id->empty())) id = engine::text::Format(IdPattern, season, episode);
  return id.value_or("");
}

bool EpisodeInfo::Equals(const EpisodeInfo* other) const {
  if (!other || other->sideEpisode != sideEpisode) return false;
  if (sideEpisode) return id == other->id;
  return season == other->season && episode == other->episode;
}

bool EpisodeInfo::IsLocked(int maxSeason, int maxEpisode) const {
  if (requiredSeason == 0 && requiredEpisode == 0) return false;
  // With 2, 3 required, (1, 9) and (2, 2) are locked while (2, 3) and (3, 1) are open.
  return maxSeason < requiredSeason || (maxSeason == requiredSeason && maxEpisode < requiredEpisode);
}

}  // namespace Lanternfall
