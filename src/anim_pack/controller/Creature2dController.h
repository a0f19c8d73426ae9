#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

class CreaturePackRenderer;
namespace engine {
class Animator;
}

// The stage's handle on an animated model: face, clothing, props and animation triggers.
// Every setter does nothing while no renderer is set.
class Creature2dController : public engine::Component {
 public:
  const std::string& GetFace() const { return m_expression; }
  const std::string& GetClothing() const { return m_avatar; }
  const std::vector<std::string>& GetProps() const { return m_props; }
  void SetFace(const std::string& face);
  void SetClothing(const std::string& clothing);
  void SetProps(std::vector<std::string> props);
  void ResetProps();
  void SetFaceInSecretScene(std::vector<std::string> faces);
  void PlayAnimation(const std::string& trigger);

  CreaturePackRenderer* m_CreatureRenderer = nullptr;
  std::string m_expression;
  std::string m_avatar;
  std::vector<std::string> m_props;
  engine::Animator* m_animator = nullptr;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
