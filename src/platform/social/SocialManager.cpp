/*
 * Holds the sign-in platform of the social group in force and passes sign-in calls and shares on
 * to it and to the sharing service. A start-up step loads the settings asset and calls Initialize,
 * which selects the group through SwitchGroup; until then the sign-in calls throw SocialException.
 * Login answers travel from the platform through this manager's LoginCallback.
 */
#include "platform/social/SocialManager.h"

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "foundation/records/SerializableDataDeclarations.h"
#include "game/shell/GameGlobalConfig.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "platform/social/SocialException.h"
#include "platform/social/SocialPlatformFactory.h"
#include "resources/game/GameReourceExtensions.h"
#include "resources/game/GameResource.h"

namespace Vantorel::Social {

namespace {

// A function-local static is built on first use, so the order in which other statics are
// initialised does not matter.
engine::Handle<SocialManager>& TheInstance() {
  static engine::Handle<SocialManager> instance;
  return instance;
}

// Kept outside the manager, so a sharing service that was set survives the manager being destroyed
// and made again.
std::shared_ptr<IShare>& TheShare() {
  static std::shared_ptr<IShare> share;
  return share;
}

// The base-resource start-up's social step: the settings asset and the group
// of the global settings go to the manager; what is missing ends the start-up.
engine::Routine HandOverSocialSettings(Lanternfall::GameResource& resource) {
  std::function<void(engine::AssetPtr<SocialConfig>)> handOver = [](std::shared_ptr<SocialConfig> config) {
    const auto& global = Lanternfall::GameGlobalConfigManager::Instance().CurrentConfig();
    if (!global || !global->socialGroup) throw SocialException("The global settings name no social group.");
    SocialManager::Instance().Initialize(std::move(config), *global->socialGroup);
  };
  co_await resource.LoadAsset<SocialConfig>("gameconfig", "SocialConfig", handOver);
}

// Only installs the hook; the settings are loaded when the start-up runs it.
const bool installed = [] {
  Lanternfall::GameReourceExtensions::SetSocialStartUp(&HandOverSocialSettings);
  return true;
}();

}  // namespace

SocialManager& SocialManager::Instance() {
  if (!TheInstance()) {
    engine::GameObject* object = engine::GameObject::Create("SocialManager");
    DontDestroyOnLoad(object);
    TheInstance() = object->AddComponent<SocialManager>();
  }
  return *TheInstance().Get();
}

// Registers a manager that was not made by Instance() too, so that Instance() does not create a
// second one.
void SocialManager::Awake() { TheInstance() = this; }

void SocialManager::OnDestroy() {
  // Only the registered manager clears the handle; a stray one that is destroyed must not
  // unregister the one in use.
  if (TheInstance().Get() == this) TheInstance().Reset();
}

void SocialManager::Initialize(std::shared_ptr<const SocialConfig> config, const std::string& currentGroup) {
  if (!config) throw SocialException("No social settings were given.");
  config_ = std::move(config);
  SwitchGroup(currentGroup);
}

void SocialManager::SwitchGroup(const std::string& group) {
  if (!config_) throw SocialException("No social settings were given.");
  // Checked before anything changes, so a failed switch leaves the current group in force.
  const SocialConfig::SocialData& data = (*config_)[group];
  std::shared_ptr<ISocialPlatform> platform = SocialPlatformFactory::Create(data.loginPlatform);
  if (!platform)
    throw SocialException("No sign-in platform could be made for \"" +
                          Kestrix::BaseGame::EnumToString(data.loginPlatform) + "\".");
  currentGroup_ = group;
  // The outgoing platform is kept and its login callback stays attached. On the first switch there
  // is none to keep.
  if (socialPlatform_) earlierPlatforms_.push_back(socialPlatform_);
  socialPlatform_ = platform;
  platform->Initialize(data);
  platform->LoginCallback().Add(this, &SocialManager::SocialPlatformLoginCallback);
}

// The reference points into config_, so do not hold it across a call to Initialize, which replaces
// the settings.
const SocialConfig::SocialData& SocialManager::CurrentSocialData() const {
  if (!config_) throw SocialException("No social settings were given.");
  return (*config_)[currentGroup_];
}

// Listeners attach to the manager and not to a platform, so they need not subscribe again after a
// group switch.
void SocialManager::SocialPlatformLoginCallback(bool success) { LoginCallback.Invoke(success); }

ISocialPlatform& SocialManager::Platform() const {
  if (!socialPlatform_) throw SocialException("No sign-in platform: the social settings were not given yet.");
  return *socialPlatform_;
}

bool SocialManager::IsLogined() const { return Platform().IsLogined(); }
Kestrix::BaseGame::Nullable<std::string> SocialManager::PlayerSocialId() const { return Platform().SocialID(); }
bool SocialManager::IsEnable() const { return Platform().IsEnable(); }
void SocialManager::Login() { Platform().Login(); }
void SocialManager::Logout() { Platform().Logout(); }

void SocialManager::SharePublish(const std::string& content, const Kestrix::BaseGame::Nullable<std::string>& title,
                                 std::shared_ptr<engine::Texture> image, IShare::ShareCallback callback) {
  // Read first, so a share before the settings are there throws, whether or not a sharing service
  // is set.
  const auto& platforms = CurrentSocialData().sharePlatformList;
  if (const auto& share = TheShare()) {
    share->PublishTo(platforms, content, title, std::move(image), std::move(callback));
    return;
  }
  engine::Log::Error("No sharing service: the share is not made.");
  // The caller still gets its answer, a failed one, and is not left waiting.
  if (callback) callback(0, false);
}

void SocialManager::SetShare(std::shared_ptr<IShare> share) { TheShare() = std::move(share); }

}  // namespace Vantorel::Social
