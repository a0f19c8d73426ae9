#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/social/ISocialPlatform.h"
#include "platform/social/SocialPlatformType.h"

namespace Vantorel::Social {

// Makes the sign-in platform of a kind. The resource text
// "SocialPlatformSettings" maps kind names to platform class names; the
// classes are the registered constructors below, by full class name.
class SocialPlatformFactory {
 public:
  static constexpr const char* SocialPlatformSettingsFile = "SocialPlatformSettings";
  static constexpr const char* DefaultPlatform = "default";

  using Constructor = std::function<std::shared_ptr<ISocialPlatform>()>;
  // A second registration of a name replaces the first.
  static void Register(const std::string& className, Constructor constructor);

  // Null when no class of the configured name is registered. A kind without
  // entry takes the "default" class; without that either, a SocialException.
  static std::shared_ptr<ISocialPlatform> Create(SocialPlatformType type);

  // The settings as read on first use.
  static const std::map<std::string, std::string>& platformSettings();
  // Forgets the settings read, so the next use reads the file again.
  static void Reset();
};

// Registers a platform class when its library loads.
struct SocialPlatformRegistration {
  SocialPlatformRegistration(const std::string& className, SocialPlatformFactory::Constructor constructor) {
    SocialPlatformFactory::Register(className, std::move(constructor));
  }
};

}  // namespace Vantorel::Social
