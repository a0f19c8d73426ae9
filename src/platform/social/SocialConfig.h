#pragma once
#include <map>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "platform/social/SocialPlatformType.h"

namespace Vantorel::Social {

// The social settings asset "SocialConfig": settings by group name. The global
// settings name the group in force.
class SocialConfig {
 public:
  struct SocialData {
    // The platform the player signs in through.
    SocialPlatformType loginPlatform = SocialPlatformType::SinaWeibo;
    // The sharing kit's platform numbers offered when sharing; none offers all.
    Kestrix::BaseGame::Nullable<std::vector<int>> sharePlatformList;
    // The base address of shared links.
    std::string shareBaseUrl;
  };

  std::map<std::string, SocialData> socialList;

  // The group's settings; a group without entry is a SocialException.
  const SocialData& operator[](const std::string& group) const;
};

}  // namespace Vantorel::Social
