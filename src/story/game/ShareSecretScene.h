#pragma once
#include <string>

#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

namespace Lanternfall {

// Offers the secret scene's picture for sharing when sharing is on; the
// story goes on at once either way.
class ShareSecretScene : public Framework::Command {
 public:
  const std::string& secretSceneName() const { return m_SecretSceneName; }
  void SetSecretSceneName(std::string name) { m_SecretSceneName = std::move(name); }

  void OnEnter() override;
  // Opens the picture view; sharing switched on only.
  void ShowForSharing();
  std::string GetSummary() const override { return "ShareSecretScene: " + m_SecretSceneName; }
  std::string GetError() const override;
  engine::Color GetButtonColor() const override { return engine::Color32(41, 128, 185, 255).ToColor(); }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>& type) {
    type.Field("m_SecretSceneName", &ShareSecretScene::m_SecretSceneName);
  }

 private:
  std::string m_SecretSceneName;
};

}  // namespace Lanternfall
