/*
 * Holds the one process-wide set of services; Reset assigns an empty one.
 */
#include "story/services/StoryServices.h"

namespace Framework {

StoryServices& StoryServices::Current() {
  static StoryServices services;
  return services;
}

void StoryServices::Reset() { Current() = StoryServices(); }

}  // namespace Framework
