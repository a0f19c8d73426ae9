#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/social/ISocialPlatform.h"
#include "platform/social/IShare.h"
#include "platform/social/SocialConfig.h"

namespace Vantorel::Social {

// The social settings in force and the current group's sign-in platform. The
// base-resource start-up hands it the settings asset of the bundle
// "gameconfig" and the group the global settings name.
class SocialManager : public engine::Component {
 public:
  // Made on first use on an object named "SocialManager" kept across scene loads.
  static SocialManager& Instance();

  // Raised when the current platform's sign-in finishes: true when signed in.
  engine::Event<bool> LoginCallback;

  // A missing config, group or platform class is a SocialException.
  void Initialize(std::shared_ptr<const SocialConfig> config, const std::string& currentGroup);
  // Makes the group's sign-in platform; one made earlier keeps reporting.
  void SwitchGroup(const std::string& group);
  const SocialConfig::SocialData& CurrentSocialData() const;

  // Forwarded to the platform; without one (before Initialize), a SocialException.
  bool IsLogined() const;
  Kestrix::BaseGame::Nullable<std::string> PlayerSocialId() const;
  bool IsEnable() const;
  void Login();
  void Logout();

  // Shares through the sharing service with the current group's platforms.
  void SharePublish(const std::string& content, const Kestrix::BaseGame::Nullable<std::string>& title,
                    std::shared_ptr<engine::Texture> image, IShare::ShareCallback callback);
  // The sharing service; null removes it.
  static void SetShare(std::shared_ptr<IShare> share);

  const std::shared_ptr<const SocialConfig>& config() const { return config_; }
  const std::string& currentGroup() const { return currentGroup_; }
  const std::shared_ptr<ISocialPlatform>& socialPlatform() const { return socialPlatform_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SocialPlatformLoginCallback(bool success);
  ISocialPlatform& Platform() const;

  std::shared_ptr<const SocialConfig> config_;
  std::string currentGroup_;
  std::shared_ptr<ISocialPlatform> socialPlatform_;
  // Platforms of earlier switches stay subscribed, so they are kept too.
  std::vector<std::shared_ptr<ISocialPlatform>> earlierPlatforms_;
};

}  // namespace Vantorel::Social

namespace Lanternfall::Platform {
using Vantorel::Social::SocialManager;
}  // namespace Lanternfall::Platform
