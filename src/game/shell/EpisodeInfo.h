#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall {

// An episode as screens and the flow hub pass it around: a main episode by
// season and number ("S01E02"), or a side episode by its own id.
class EpisodeInfo {
 public:
  static constexpr bool LOCK_EPISODE_ON_ERROR = true;
  static constexpr const char* IdPattern = "S{0:00}E{1:00}";

  EpisodeInfo(Kestrix::BaseGame::Nullable<std::string> title, int season, int episode,
              Kestrix::BaseGame::Nullable<std::string> surveyURL, Kestrix::BaseGame::Nullable<std::string> id,
              Kestrix::BaseGame::Nullable<std::string> thumbnailPath);

  // A main episode with an empty id gets its "S{0:00}E{1:00}" id here.
  std::string ToString();
  // Side episodes by id, main episodes by season and number.
  bool Equals(const EpisodeInfo* other) const;
  // Locked while (maxSeason, maxEpisode) comes before the required episode;
  // a required 0, 0 never locks.
  bool IsLocked(int maxSeason, int maxEpisode) const;

  Kestrix::BaseGame::Nullable<std::string> title;
  int season = 0;
  int episode = 0;
  Kestrix::BaseGame::Nullable<std::string> surveyURL;
  Kestrix::BaseGame::Nullable<std::string> id;
  Kestrix::BaseGame::Nullable<std::string> thumbnailPath;
  Kestrix::BaseGame::Nullable<std::string> description;
  int requiredSeason = 0;
  int requiredEpisode = 0;
  bool sideEpisode = false;
};

}  // namespace Lanternfall
