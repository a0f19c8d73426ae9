/*
 * Runs a two-way story branch through the secret-scene view. OnEnter shows the view with one
 * callback per branch, and a branch that is open goes on to Leave. The main branch is open without
 * conditions; the other needs enough points, a key or a completed purchase. Leave hides the view,
 * posts the pick through Choice::SelectChoice and only then executes the target node.
 */
#include "story/commands/AffinityCheck.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "game/facade/DataCenter.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/services/StoryServices.h"

namespace Framework {

LNF_STORY_COMMAND(Framework::AffinityCheck, Framework::Choice);

int32_t AffinityCheck::AffinityPoints() const {
  // Without progression data the score is 0, which still meets a required score of 0 because the
  // comparisons use >=.
  auto progression = Lanternfall::Data::DataCenter::Instance().PlayerProgression();
  return progression ? progression->currentAffinityPoint() : 0;
}

void AffinityCheck::OnEnter() {
  auto view = StoryServices::Current().secretSceneView;
  if (!view) {
    engine::Log::Error("AffinityCheck: there is no secret-scene view.");
    return;
  }
  engine::Handle<AffinityCheck> self(this);
  // The flag passed here depends on points alone; keys are counted later, when the player picks
  // the affinity branch.
  view->Show(
      AffinityPoints() >= m_RequiredScore,
      [self] {
        if (self) self->SelectMainStory();
      },
      [self] {
        if (self) self->SelectAffinityStory();
      });
}

void AffinityCheck::SelectMainStory() { StartRoutine(Leave(StoryBranch::Main, m_continueMain)); }

void AffinityCheck::SelectAffinityStory() {
  auto save = Lanternfall::Data::DataCenter::Instance().PlayerSave();
  const int32_t keys = save ? save->GetSecretSceneKeyCount(kSecretSceneKey) : 0;
  // With 5 points required, 3 points and 1 key go straight to Leave, while 3 points and no key
  // fall through to the purchase.
  if (AffinityPoints() >= m_RequiredScore || keys > 0) {
    StartRoutine(Leave(StoryBranch::Affinity, m_continueAffinity));
    return;
  }
  // Short of both: the key offer of the shop.
  const auto& config = Lanternfall::GameGlobalConfigManager::Instance().CurrentConfig();
  auto shop = StoryServices::Current().iapItem;
  IIAPItem::Offer offer;
  // The offer is filled only when both config and shop exist, so the return below also keeps a
  // null shop from reaching BuyIAP.
  if (config && shop) offer = shop->TryGetShopOffer(config->categoryId.value_or(""), config->slotId.value_or(""));
  if (!offer) {
    engine::Log::Error("BundleId not found!");
    return;
  }
  engine::Handle<AffinityCheck> self(this);
  shop->BuyIAP(offer, [self](bool success, IIAPItem::Reward reward) {
    if (self) self->OnBuyIAP(success, std::move(reward));
  });
}

void AffinityCheck::OnBuyIAP(bool success, IIAPItem::Reward reward) {
  (void)reward;
  if (!success) {
    engine::Log::Error("Buy IAP failed!");
    return;
  }
  StartRoutine(Leave(StoryBranch::Affinity, m_continueAffinity));
}

engine::Routine AffinityCheck::Leave(StoryBranch branch, bool instantly) {
  auto view = StoryServices::Current().secretSceneView;
  const float hide = view ? view->Hide(branch == StoryBranch::Main) : 0;
  if (!instantly) co_await engine::WaitForSeconds(hide);
  const auto index = static_cast<size_t>(branch);
  // The enum value doubles as the target index. A list too short for it gives an empty handle: the
  // pick is still posted, but no node starts.
  engine::Handle<Node> target = index < m_TargetNodes.size() ? m_TargetNodes[index] : engine::Handle<Node>();
  // The branch starts only after a check that let it through: out of energy
  // the check is offered again, and a refused one reloads the game.
  if (Choice::SelectChoice(static_cast<int>(index)) && target) target->Execute();
}

std::string AffinityCheck::GetSummary() const {
  return engine::text::Format("SecretScene: {0} Requires {1}\n{2}", m_SecretSceneName.value_or(""), m_RequiredScore,
                              Choice::GetSummary());
}

// The name is compared with the story's list only while a story is active; without one, a
// non-empty name is enough.
std::string AffinityCheck::GetError() const {
  if (!m_SecretSceneName || m_SecretSceneName->empty()) return "There is no secretScene";
  if (Story* story = Story::activeStory()) {
    const auto& names = story->secretSceneNames();
    if (std::find(names.begin(), names.end(), m_SecretSceneName) == names.end()) return "There is no secretScene";
  }
  return Choice::GetError();
}

engine::Color AffinityCheck::GetButtonColor() const { return engine::Color32(41, 128, 185, 255).ToColor(); }

}  // namespace Framework
