/*
 * Turns a platform kind into an object by two lookups: the kind's member name leads to a class
 * name in the settings text, and the class name leads to a constructor in the registry. Register
 * fills the registry, while the settings are read on first use and kept until Reset. The two are
 * independent, so Reset leaves the registrations in place.
 */
#include "platform/social/SocialPlatformFactory.h"

#include <optional>

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "platform/social/SocialException.h"
#include "platform/social/SocialResourceText.h"

namespace Vantorel::Social {

namespace {

// A function-local static is built at its first use, so registrations made by static objects of
// other source files find the map ready, whatever order those files are initialised in.
std::map<std::string, SocialPlatformFactory::Constructor>& Classes() {
  static std::map<std::string, SocialPlatformFactory::Constructor> classes;
  return classes;
}

std::optional<std::map<std::string, std::string>>& Settings() {
  static std::optional<std::map<std::string, std::string>> settings;
  return settings;
}

}  // namespace

void SocialPlatformFactory::Register(const std::string& className, Constructor constructor) {
  Classes()[className] = std::move(constructor);
}

const std::map<std::string, std::string>& SocialPlatformFactory::platformSettings() {
  // A failed read is not kept: the next use tries again.
  if (!Settings()) Settings() = SocialResourceText::ReadTextMap(SocialPlatformSettingsFile);
  return *Settings();
}

// Destroys the map, so a reference got from platformSettings earlier must not be used afterwards.
void SocialPlatformFactory::Reset() { Settings().reset(); }

std::shared_ptr<ISocialPlatform> SocialPlatformFactory::Create(SocialPlatformType type) {
  const auto& settings = platformSettings();
  const std::string name = Kestrix::BaseGame::EnumToString(type);
  auto entry = settings.find(name);
  if (entry == settings.end()) entry = settings.find(DefaultPlatform);
  if (entry == settings.end())
    throw SocialException(engine::text::Format("No sign-in platform class for \"{0}\" and no \"{1}\" in \"{2}\".", name,
                                               DefaultPlatform, SocialPlatformSettingsFile));
  const std::string& className = entry->second;
  auto found = Classes().find(className);
  // An empty constructor counts as unregistered, because calling it would throw
  // std::bad_function_call.
  const bool known = found != Classes().end() && found->second;
  engine::Log::Info(engine::text::Format("p name {0}  type {1}", className, known ? className : std::string()));
  return known ? found->second() : nullptr;
}

}  // namespace Vantorel::Social
