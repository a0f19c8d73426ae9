// The server with the game's own rules over the shipped sample season: a
// client that runs each story step locally with the same handlers, seed and
// times ends with the very player data the server stored; story texts are
// answered from the server's configuration.
#include <gtest/gtest.h>

#if LNF_SERVER_WITH_GAME

#include "ServerTestSupport.h"
#include "engine/json/JsonValue.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/world/GameWorld.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/world/PlayerData.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/tracking/WakeClient.h"
#include "foundation/social/GetReferralCodeAction.h"
#include "foundation/social/ReferralCodeDTO.h"
#include "game/actions/InputReferralCodeAction.h"
#include "game/actions/InputReferralCodeResult.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerAlbum.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/replayactions/story/ReadCommandList.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"
#include "game/responsedtos/LocalizedDetailCommand.h"
#include "game/responsedtos/StoryCommandDetailsDTO.h"
#include "game/serializabledata/DetailCommandConfig.h"
#include "server/ConfigDocument.h"
#include "server/PlayerService.h"

using namespace Kestrix::BaseGame;
using namespace server_test;

namespace {

// LNF_SOURCE_DIR is a macro set at build time, so the season is read from the source tree whatever
// folder the test runs in. The fixture's server and the mirror client both load this one file; if
// they read different documents, their rules could differ and the comparisons below would mean
// nothing.
std::filesystem::path SampleSeason() { return std::filesystem::path(LNF_SOURCE_DIR) / "content" / "GameConfig" / "config_all.json"; }

// The client's side of a session as the SDK builds it from the login reply.
class MirrorClient {
 public:
  // Needs a login that succeeded, because ProfileId is dereferenced here. The generator's first
  // seed, 1, only holds until SetSeed puts in the session's own seed. The configurations are
  // filled from the document and then from the login's list before the player and the world are
  // built on them.
  explicit MirrorClient(const LoginResponseDTO& login) : random(std::make_shared<GLibcRandR>(1)) {
    configs = LnF::Server::ConfigDocument::Load(SampleSeason()).configs;
    configs->LoadFromDTOList(login.ConfigResponseDTO->ConfigDTOList, true);
    random->SetSeed(login.SessionRandomSeed());
    player = std::make_shared<PlayerData>(configs);
    world = std::make_shared<GameWorld>(configs, player, std::make_shared<LiveEventCollection>(), login.Preference);
    player->LoadFromPlayerProfileDTO(*login.ProfileId, login.PlayerProfileDTO);
    profileId = *login.ProfileId;
    auto actions = std::make_shared<ActionLibrary>(std::nullopt, std::vector<std::type_index>{});
    // This is the handler library type that PlayerService itself declares, so a step run here goes
    // through the same kind of lookup as on the server.
    handlers = std::make_unique<LnF::Server::PlayerService::PreHandleLibrary>(actions);
    handlers->AddNamespacePrefix("LnF");
    handlers->InitLibrary(std::nullopt);
  }

  // False when the local rules refuse the step (the client would not send it).
  bool Run(ReplayAction& action, int64_t time) {
    // The whole player data is kept as text so that a refusal can be checked for side effects
    // afterwards.
    const std::string before = Text(*player->SaveToPlayerProfileDTO());
    HandlerContext context(profileId, world, time, random, std::make_shared<WakeClient>());
    // Each step gets a new context with its own freshly emplaced shared part, so nothing held
    // there carries over to the next step. The world and the generator are shared, so their
    // changes do carry over.
    context.SharedHandlerContext.emplace();
    try {
      // typeid on the reference yields the action's runtime type, so the handler found is that of
      // the concrete action, not of ReplayAction.
      handlers->GetDelegate(typeid(action), action.ProtocolVersion)(context, action);
      return true;
    } catch (const BaseActionException&) {
      // A refused step must leave the player data exactly as it was. Only BaseActionException
      // counts as a refusal; another exception leaves this method and fails the test.
      EXPECT_EQ(Text(*player->SaveToPlayerProfileDTO()), before);
      return false;
    }
  }

  const LnF::Game::Data::PlayerProgression& Progression() const {
    return *LnF::Game::Data::PlayerProgressionProxyExtension::GetPlayerProgression(*player)->Writer();
  }

  std::shared_ptr<GameConfigCollection> configs;
  std::shared_ptr<GLibcRandR> random;
  std::shared_ptr<PlayerData> player;
  std::shared_ptr<GameWorld> world;
  std::string profileId;
  std::unique_ptr<LnF::Server::PlayerService::PreHandleLibrary> handlers;
};

}  // namespace

TEST(ServerGameRulesTest, StoryStepsReplayToTheClientsPlayerData) {
  ServerFixture f(SampleSeason(), std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
  auto client = f.Client();
  Login login = client.LoginAs("reader-device");
  ASSERT_NE(login.login, nullptr) << login.code;
  MirrorClient mirror(*login.login);
  // The two sides must agree before the first step, or the comparison at the end could not tell a
  // wrong replay from a wrong start.
  EXPECT_EQ(Text(*mirror.player->SaveToPlayerProfileDTO()), Text(*f.server->Service().Profile(mirror.profileId)->gameData));

  // Read on with the first option at every choice until the energy or the season ends,
  // sending the steps five at a time as the worker does.
  std::vector<Item> pending;
  // Items are numbered from 1, since the counter is raised before use. The sent count rises only
  // after a batch's codes have been compared with zeros.
  int64_t sequence = 0, sent = 0;
  for (int step = 0; step < 80; ++step) {
    // This refers to the mirror's live progression, which the local run may change. The values are
    // therefore copied into the action before Run is called.
    const auto& p = mirror.Progression();
    auto action = std::make_shared<LnF::ReplayActions::UpdatePlayerProgression>();
    action->SeasonNumber = p.currentSeason;
    action->EpisodeNumber = p.currentEpisode;
    action->commandIndex = p.runtime_command_idx;
    action->lastChoice = 0;
    action->snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
    // The name differs at each step (bg_0, bg_1 and so on), so a snapshot left over from an
    // earlier step would show up as a difference in the texts.
    action->snapshot->backgroundName = "bg_" + std::to_string(step);
    f.now += 7;
    // The local run comes first and gets the same time as the queued item. A step the rules refuse
    // ends the loop without being queued, which is why each item sent can be expected to return
    // code 0.
    if (!mirror.Run(*action, f.now)) break;
    pending.push_back({action, f.now, ++sequence});
    // Full batches leave from here and the rest after the loop. With 23 accepted steps, four
    // batches of five go out here and the last three below, making sent 23.
    if (pending.size() == 5) {
      auto reply = client.Send(*login.login->SessionId, pending);
      ASSERT_NE(reply, nullptr);
      EXPECT_EQ(WireClient::Codes(*reply), std::vector<int32_t>(pending.size(), 0)) << "step " << step;
      sent += pending.size();
      pending.clear();
    }
  }
  if (!pending.empty()) {
    auto reply = client.Send(*login.login->SessionId, pending);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(WireClient::Codes(*reply), std::vector<int32_t>(pending.size(), 0));
    sent += pending.size();
  }
  // Without this bound, a first step refused at once would let the comparisons below pass with
  // nothing replayed.
  EXPECT_GT(sent, 20);
  EXPECT_EQ(Text(*mirror.player->SaveToPlayerProfileDTO()), Text(*f.server->Service().Profile(mirror.profileId)->gameData));
  // The files hold the same: the journal replays with the game's handlers.
  EXPECT_EQ(Text(*mirror.player->SaveToPlayerProfileDTO()),
            Text(*f.server->Service().Store().ReadStored(mirror.profileId)->gameData));
}

TEST(ServerGameRulesTest, StoryTextsComeFromTheServersConfiguration) {
  ServerFixture f(SampleSeason(), std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
  auto client = f.Client();
  Login login = client.LoginAs("text-device");
  ASSERT_NE(login.login, nullptr) << login.code;

  // The shipped document itself, read as plain JSON, is the oracle of the texts.
  auto document = engine::json::JsonValue::Parse(ReadText(SampleSeason()));
  // Stays null when the document has no StoryLocs entry, and the assertion after the loop then
  // stops the test before the lambda below uses the pointer.
  const engine::json::JsonValue* locs = nullptr;
  for (const auto& item : document.Find("game")->Find("conf")->Items()[0].Find("json_outputs")->Items())
    if (item.Find("ref_key")->AsString() == "StoryLocs") locs = item.Find("json_output")->Find("localizes");
  ASSERT_NE(locs, nullptr);
  // Takes the first translation of a key whatever the language, so both cases below are held to
  // the same text.
  auto text = [&](const std::string& key) { return locs->Find(key)->Find("trans")->Items()[0].AsString(); };

  struct Case {
    const char* name;
    std::string lang;
  };
  // Since the expected text is the same for both, a language the season lacks must be answered
  // with the first translation, not with an error or an empty text.
  for (const Case& c : {Case{"the asked language", "en"}, Case{"a language the season lacks", "xx"}}) {
    auto read = std::make_shared<LnF::ReplayActions::ReadCommandList>(1, 1, 105, c.lang);
    // Static, so the count goes on across the loop: the first case sends item 1 and the second
    // item 2 in the same session.
    static int64_t sequence = 0;
    auto reply = client.Send(*login.login->SessionId, {{read, f.now, ++sequence}});
    ASSERT_NE(reply, nullptr) << c.name;
    ASSERT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0})) << c.name;
    auto details = std::dynamic_pointer_cast<LnF::ResponseDTOs::StoryCommandDetailsDTO>(reply->Data->Responses->at(0)->Result);
    ASSERT_NE(details, nullptr) << c.name;
    EXPECT_EQ(details->season, 1);
    EXPECT_EQ(details->episode, 1);
    int lines = 0, choices = 0;
    for (const auto& entry : *details->commandLocConfigs) {
      ASSERT_NE(entry->command, nullptr);
      const std::string id = std::to_string(entry->command->commandId);
      if (entry->command->HasStoryText()) {
        ++lines;
        // The key is built from the command's id: command 12 would be looked up as
        // DIALOGUE.S1E1.12.
        EXPECT_EQ(entry->storyText, text("DIALOGUE.S1E1." + id)) << c.name << " " << id;
      } else if (entry->command->HasChoiceText()) {
        ++choices;
        ASSERT_TRUE(entry->choiceTexts) << id;
        // Options are counted from 0 in the reply but from 1 in the keys, so option 0 is compared
        // with the key that begins CHOICE_1.
        for (size_t i = 0; i < entry->choiceTexts->size(); ++i)
          EXPECT_EQ(entry->choiceTexts->at(i), text("CHOICE_" + std::to_string(i + 1) + ".S1E1." + id)) << id;
      }
    }
    // An empty command list would pass the loop above without one comparison; these bounds rule
    // that out.
    EXPECT_GT(lines, 5) << c.name;
    EXPECT_GT(choices, 0) << c.name;
  }
}

TEST(ServerGameRulesTest, AReferralCodeIsTakenOncePerPlayer) {
  ServerFixture f(SampleSeason(), std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
  auto client = f.Client();
  Login owner = client.LoginAs("owner-device");
  Login friendly = client.LoginAs("friend-device");
  ASSERT_NE(owner.login, nullptr);
  ASSERT_NE(friendly.login, nullptr);
  // Both players draw from this one counter, and it is raised before use, so the owner's first
  // request carries 200000000001 and the friend's 200000000002.
  int64_t sequence = 200000000000;
  auto send = [&](const Login& who, std::shared_ptr<BaseAction> action) {
    auto reply = client.Send(*who.login->SessionId, {{std::move(action), f.now, ++sequence}}, "Player");
    EXPECT_NE(reply, nullptr);
    EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0}));
    return reply->Data->Responses->at(0)->Result;
  };
  auto codeOf = [&](const Login& who) {
    return *std::dynamic_pointer_cast<ReferralCodeDTO>(send(who, std::make_shared<GetReferralCodeAction>()))->ReferralCode;
  };
  // Codes are entered by the friend's session in each case, so the cases build on one another.
  auto enter = [&](const std::string& code) {
    auto action = std::make_shared<LnF::Actions::InputReferralCodeAction>();
    action->Code = code;
    return std::dynamic_pointer_cast<LnF::Actions::InputReferralCodeResult>(send(friendly, action));
  };
  const std::string ownerCode = codeOf(owner), ownCode = codeOf(friendly);

  struct Case {
    const char* name;
    std::string code;
    bool accepted;
  };
  // The order matters. The first three codes are tried while the player is still uninvited, so
  // they are refused for what they are. The last repeats the code just accepted, so only the
  // earlier invitation can be the reason.
  const std::vector<Case> cases = {
      {"no code", "", false},
      {"a code nobody has", "ZZZZZZZZ", false},
      {"the player's own code", ownCode, false},
      {"a friend's code", ownerCode, true},
      {"a second code after being invited", ownerCode, false},
  };
  for (const Case& c : cases) {
    auto result = enter(c.code);
    ASSERT_NE(result, nullptr) << c.name;
    // A refused code is still an action that ran: send has already checked that its item code is
    // 0, and the refusal shows only in Result and in the absent reward message.
    EXPECT_EQ(result->Result, c.accepted) << c.name;
    EXPECT_EQ(result->RewardMessage != nullptr, c.accepted) << c.name;
    if (!c.accepted) continue;
    // The configured reward ("inputReferralCodeReward": item 0, 50) as the mail to claim.
    EXPECT_EQ(result->RewardMessage->msgCategory, "ReferralCode");
    EXPECT_EQ(result->RewardMessage->msgType, "InputReferralCodeReward");
    ASSERT_EQ(result->RewardMessage->attachedItems->size(), 1u);
    EXPECT_EQ(result->RewardMessage->attachedItems->at(0)->ItemId, 0);
    EXPECT_EQ(result->RewardMessage->attachedItems->at(0)->Amount, 50);
  }
  auto stored = f.server->Service().Profile(*friendly.login->ProfileId);
  auto album = std::dynamic_pointer_cast<LnF::Game::Data::PlayerAlbum>(*stored->gameData->gameDataList->Find("PlayerAlbum"));
  EXPECT_TRUE(album->beInvited);
  auto counted = f.server->Service().Profile(*owner.login->ProfileId)->messages;
  // The owner's code was entered twice, but exactly one message may be there, so the refused
  // second try must not count.
  ASSERT_EQ(counted->size(), 1u);
  EXPECT_EQ(counted->at(0)->msgType, "ReferralCodeCounting");
  EXPECT_EQ(counted->at(0)->attachedItems->at(0)->ItemId, 100);
}

#endif
