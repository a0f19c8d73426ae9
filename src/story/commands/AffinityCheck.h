#pragma once
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "foundation/records/SerializableDataBase.h"
#include "story/commands/Choice.h"
#include "story/commands/ISecretSceneCheck.h"
#include "story/services/IIAPItem.h"

namespace Framework {

// A two-way branch offered in the secret-scene view instead of the menu: the
// secret scene (target 0), open with enough affinity points or a key, and
// the main story (target 1). Short of both, the player may buy a key.
class AffinityCheck : public Choice, public ISecretSceneCheck {
 public:
  enum class StoryBranch : int32_t { Affinity = 0, Main = 1 };
  static constexpr int32_t kSecretSceneKey = 1;

  AffinityCheck() = default;
  AffinityCheck(const AffinityCheck& other) = default;

  int32_t m_RequiredScore = 0;
  Kestrix::BaseGame::Nullable<std::string> m_SecretSceneName;
  // "Instantly continue after main choice"
  bool m_continueMain = false;
  // "Instantly continue after affinity choice"
  bool m_continueAffinity = false;

  bool isFixedLength() const override { return true; }
  int maxLength() const override { return 2; }

  // What the progression snapshot reads.
  bool IsAffinityCheck() const override { return true; }
  bool continueMain() const override { return m_continueMain; }
  bool continueAffinity() const override { return m_continueAffinity; }
  Kestrix::BaseGame::Nullable<std::string> secretSceneName() const override { return m_SecretSceneName; }

  void OnEnter() override;
  // The two actions handed to the secret-scene view.
  void SelectMainStory();
  void SelectAffinityStory();
  void OnBuyIAP(bool success, IIAPItem::Reward reward);

  std::string GetSummary() const override;
  std::string GetError() const override;
  engine::Color GetButtonColor() const override;

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>& type) {
    Choice::DescribeCommand(type);
    type.Field("m_RequiredScore", &AffinityCheck::m_RequiredScore)
        .Field("m_SecretSceneName", &AffinityCheck::m_SecretSceneName)
        .Field("m_continueMain", &AffinityCheck::m_continueMain)
        .Field("m_continueAffinity", &AffinityCheck::m_continueAffinity);
  }

 private:
  // Hides the view, waits for its animation unless told not to, then checks
  // the branch and starts it when the check let it through.
  engine::Routine Leave(StoryBranch branch, bool instantly);
  int32_t AffinityPoints() const;
};

}  // namespace Framework
