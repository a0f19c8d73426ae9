#pragma once
#include <map>
#include <string>

#include "foundation/login/AccountServicePlatform.h"
#include "platform/social/SocialPlatformType.h"

namespace Vantorel::Social {

// The account-service kind the game server knows for a sign-in platform kind,
// from the resource text "SocialPlatformType2AccountServicePlatform" (kind
// member name to account-service member name).
class SocialPlatformTypeExtension {
 public:
  static constexpr const char* ConvertFile = "SocialPlatformType2AccountServicePlatform";

  // A kind without entry, or an entry that names no member, is a SocialException.
  static Kestrix::BaseGame::AccountServicePlatform ToAccountServicePlatformType(SocialPlatformType type);

  // The table as read on first use.
  static const std::map<std::string, std::string>& convertDic();
  // Forgets the table read, so the next use reads the file again.
  static void Reset();
};

}  // namespace Vantorel::Social
