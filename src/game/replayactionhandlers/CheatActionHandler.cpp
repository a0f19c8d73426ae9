/*
 * Applies two cheat commands to the player's data: IapCheat adds bonus energy and secret scene
 * keys, and Teleport moves the story position. PreHandle picks the branch by name, and each branch
 * checks its arguments before it writes and then saves. Another command name, or Teleport with
 * fewer than three arguments, changes nothing and raises no error. DeclareCheatHandler ties the
 * class to the Cheat action and Register installs it, which development builds do during static
 * initialisation.
 */
#include "game/replayactionhandlers/CheatActionHandler.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/NumberText.h"
#include "foundation/replay/ActorActionHandleRegistration.h"
#include "foundation/login/Cheat.h"
#include "game/config/StoryConfig.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/exceptions/GameErrorMessages.h"
#include "game/replayactions/HandlerSupport.h"

namespace LnF::ReplayActionHandlers {

using Kestrix::BaseGame::BaseActionException;
using Kestrix::BaseGame::Nullable;
using LnF::Game::Data::PlayerProgressionProxy;
using LnF::Game::Data::PlayerSaveProxy;
using LnF::ReplayActions::HandlerSupport;
using namespace LnF::Game::Exceptions;

namespace {

// The grant types an IapCheat argument can name, this one and the next; a pair with another type
// is passed over without an error.
constexpr int32_t kBonusEnergy = 0;
constexpr int32_t kSecretSceneKey = 1;
constexpr int32_t kSecretSceneKeyId = 1;

// Throws for text that ParseInt32 rejects; the callers parse before they write, so the throw
// leaves the player's data as it was.
int32_t ParseArgument(std::string_view text) {
  auto value = engine::text::ParseInt32(text);
  if (!value)
    throw BaseActionException(static_cast<int32_t>(CEC_Cheat::Default),
                              "Cheat argument is not an integer: \"" + std::string(text) + "\"");
  return *value;
}

struct Grant {
  int32_t type;
  int32_t amount;
};

void IapCheat(Kestrix::BaseGame::HandlerContext& context, const Kestrix::BaseGame::Cheat& cheat) {
  auto& saveProxy = HandlerSupport::Proxy<PlayerSaveProxy>(context);
  // Every argument is read before anything is granted, so a bad one grants nothing.
  std::vector<Grant> grants;
  if (cheat.args) {
    for (const auto& arg : *cheat.args) {
      // An absent entry, or one without a bar, is skipped rather than refused.
      if (!arg) continue;
      const size_t bar = arg->find('|');
      if (bar == std::string::npos) continue;
      // Text from a second bar on is ignored: "0|50|x" has bar 1 and end 4, so the amount is the 4
      // - 1 - 1 = 2 characters "50". In "0|50" there is no second bar and the amount runs to the
      // end.
      const size_t end = arg->find('|', bar + 1);
      grants.push_back({ParseArgument(std::string_view(*arg).substr(0, bar)),
                        ParseArgument(std::string_view(*arg).substr(bar + 1, end == std::string::npos
                                                                                 ? std::string::npos
                                                                                 : end - bar - 1))});
    }
  }
  for (const Grant& grant : grants) {
    if (grant.type == kBonusEnergy)
      saveProxy.Writer()->currentBonusEnergy += grant.amount;
    else if (grant.type == kSecretSceneKey)
      saveProxy.ObtainSecretSceneKey(kSecretSceneKeyId, grant.amount);
  }
  HandlerSupport::Save(context);
}

// The caller must have checked that args is present and longer than i. An absent entry is parsed
// as empty text.
int32_t Argument(const Kestrix::BaseGame::Cheat& cheat, size_t i) {
  const auto& arg = (*cheat.args)[i];
  return ParseArgument(arg ? std::string_view(*arg) : std::string_view());
}

}  // namespace

void CheatActionHandler::TeleportPlayer(Kestrix::BaseGame::HandlerContext& context, int32_t season, int32_t episode,
                                        int32_t commandId) {
  auto& progressionProxy = HandlerSupport::Proxy<PlayerProgressionProxy>(context);
  auto story = HandlerSupport::RequireConfig<LnF::Game::Config::StoryConfig>(context, "Story");

  std::shared_ptr<LnF::Game::Config::EpisodeConfig> target;
  // All three lookups come before the first write, so a wrong episode, a wrong command or a
  // missing key command leaves the progression untouched.
  if (!story->TryGetEpisode(season, episode, target)) throw GameError(CEC_Cheat::WrongEpisode);
  int32_t branch = -1;
  // branch is filled in by the lookup and goes into both branch fields below.
  const int32_t index = target->FindCommandIndexFromCommandId(commandId, branch);
  if (index < 0) throw GameError(CEC_Cheat::WrongCommandId);
  const int32_t key = target->GetKeyCommandIndex(index);
  if (key < 0) throw GameError(CEC_Cheat::NoKeyCommand);

  // Two positions are written: the resume fields take the command asked for, the current and
  // runtime fields the key command found for it. If the command is at index 12 and its key command
  // at 9, resume_runtime_command_idx becomes 12 and runtime_command_idx 9.
  auto& p = *progressionProxy.Writer();
  p.currentSeason = season;
  p.currentEpisode = episode;
  p.resumeCommandId = commandId;
  p.resume_runtime_command_idx = index;
  p.resume_runtime_branch_idx = branch;
  p.currentCommandId = target->GetCommandByIndex(key)->commandId;
  p.lastChoiceId = -1;
  p.runtime_command_idx = key;
  p.runtime_branch_idx = branch;
  // A fresh snapshot replaces the one taken at the position being left.
  p.snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
  HandlerSupport::Save(context);
}

void CheatActionHandler::PreHandle(Kestrix::BaseGame::BaseHandlerContext& baseContext,
                                   Kestrix::BaseGame::ReplayAction& baseAction) {
  auto& context = HandlerSupport::Context(baseContext);
  const auto& cheat = HandlerSupport::Action<Kestrix::BaseGame::Cheat>(baseAction);
  if (cheat.command == "IapCheat") {
    IapCheat(context, cheat);
  } else if (cheat.command == "Teleport" && cheat.args && cheat.args->size() > 2) {
    // Read into locals one by one because C++ does not fix the order in which call arguments are
    // evaluated; this way the first bad argument is the one reported.
    const int32_t season = Argument(cheat, 0);
    const int32_t episode = Argument(cheat, 1);
    const int32_t commandId = Argument(cheat, 2);
    TeleportPlayer(context, season, episode, commandId);
  }
}

}  // namespace LnF::ReplayActionHandlers

namespace {

void DeclareCheatHandler(Kestrix::BaseGame::ActorActionHandleClassBuilder<LnF::ReplayActionHandlers::CheatActionHandler>& h) {
  using Self = LnF::ReplayActionHandlers::CheatActionHandler;
  h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(Kestrix::BaseGame::Cheat)));
  KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
}

}  // namespace

void LnF::ReplayActionHandlers::CheatActionHandler::Register() {
  // A function-local static, so repeated calls construct the registrar once.
  static const Kestrix::BaseGame::ActorActionHandleRegistrar<CheatActionHandler> registrar(&DeclareCheatHandler);
}

#if defined(LNF_DEVELOPMENT) && LNF_DEVELOPMENT
namespace {
// The comma expression runs Register for its effect and leaves true as the constant's value.
const bool kCheatHandlerRegistered = (LnF::ReplayActionHandlers::CheatActionHandler::Register(), true);
}
#endif
