#pragma once
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Platform {

// What the social kit's share menu and editor post.
struct SocialKitShareContent {
  // The kit's content kinds.
  enum class ContentType { Auto = 0, Text = 1, Image = 2 };

  Kestrix::BaseGame::Nullable<std::string> title;
  std::string text;
  Kestrix::BaseGame::Nullable<std::string> imagePath;
  ContentType contentType = ContentType::Auto;
  // Platform numbers, as decimal text, the menu does not offer.
  std::vector<std::string> hidePlatforms;
};

}  // namespace Lanternfall::Platform
