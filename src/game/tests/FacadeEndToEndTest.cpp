// The sample season read through the data facades against the local game
// server in-process, over the engine's HTTP client: line texts come from the
// server, every key command passes the progression check in order, energy
// runs out and is claimed back, and at the end the client's, the server's and
// the local save files' player data are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackGameSession.h"
#include "clientsdk/transport/HttpClient.h"
#include "engine/core/GameObject.h"
#include "engine/io/File.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/time/Time.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "game/config/StoryLocsConfig.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/save/GameConfigLoader.h"
#include "game/save/LocalPlayerDataSaver.h"
#include "server/GameServer.h"
#include "server/ServerRecords.h"

namespace facade_test {
namespace {

using Result = DataPlayer::Result;

std::string ReadFile(const std::filesystem::path& path) {
  std::string text, error;
  LnF::Game::LocalPlayerDataSaver::Flush();
  EXPECT_TRUE(engine::File::ReadAll(path, text, &error)) << error;
  return text;
}

// The shipped season with a smaller daily energy and no starting bonus, so
// that a reader runs out within it. The server sends this "Player"
// configuration to the client at login.
std::filesystem::path LeanEnergyDocument(const std::filesystem::path& folder) {
  std::string text = ReadFile(shipped::ContentDir() / "GameConfig" / "config_all.json");
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace(R"("maxDailyEnergy": 300)", R"("maxDailyEnergy": 100)");
  replace(R"("startEnergy": 100)", R"("startEnergy": 0)");
  const auto path = folder / "config_all.json";
  std::ofstream(path) << text;
  return path;
}

// The sample season's run over the lean energy document, with a harbour scene
// on the stage and every error answer of the remote manager recorded.
class SeasonRun : public GameSession {
 public:
  SeasonRun() : GameSession(LeanEnergyDocument, 0.1) {
    auto& services = Lanternfall::Data::FacadeServices::Current();
    services.gameFlow = flow;
    services.stage = stage;
    services.audio = audio;
    services.trackers = {tracker};
    stage->background = std::string("bg_harbor_night");
    audio->music = {std::string("bgm_harbor")};
    remote->SetDefaultErrorHandler([this](RemoteManager::RemoteResponseTask& task) {
      errors.push_back(task.Value().ErrorCode());
    });
  }

  // As the flow hub loads the player: configurations from the shipped
  // document, then the login with the device id and the collection's signatures.
  void Login() { GameSession::Login(Lanternfall::DeviceIdHelper::GetDeviceId(), false); }

  std::shared_ptr<RecordingFlow> flow = std::make_shared<RecordingFlow>();
  std::shared_ptr<FixedStage> stage = std::make_shared<FixedStage>();
  std::shared_ptr<FixedAudio> audio = std::make_shared<FixedAudio>();
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>("AppsFlyer");
  std::vector<int32_t> errors;
};

// The reader of one line or choice, as the story's commands do it: the text
// from the cache or, once per episode, from the server; then the check.
struct Reader {
  SeasonRun& run;
  std::shared_ptr<LnF::Game::Config::StoryLocsConfig> texts;
  std::vector<std::string> transcript;
  std::vector<int32_t> waitedFor;

  Result ReadCurrent(int32_t choice) {
    auto& p = *run.Center().PlayerProgression()->Writer();
    const int32_t season = p.currentSeason, episode = p.currentEpisode, id = p.currentCommandId;
    auto record = run.Center().GetDetailCommand(season, episode, id);
    if (!record) {
      waitedFor.push_back(id);
      auto task = run.Center().ReadDetailCommand(season, episode, id);
      EXPECT_TRUE(run.FramesUntil([&] { return task->Finished(); }));
      record = run.Center().GetDetailCommand(season, episode, id);
    }
    EXPECT_NE(record, nullptr) << id;
    if (!record) return Result::STORY_END;
    const std::string key = "S" + std::to_string(season) + "E" + std::to_string(episode) + "." + std::to_string(id);
    if (record->HasStoryText()) {
      EXPECT_EQ(record->storyText, Text("DIALOGUE." + key)) << id;
    } else {
      EXPECT_TRUE(record->HasChoiceText() || record->commandType == LnF::Game::Config::CommandType::AFFINITYCHECK);
      if (record->HasChoiceText()) {
        EXPECT_EQ(record->texts, (std::vector<Nullable<std::string>>{Text("CHOICE_1." + key), Text("CHOICE_2." + key)}));
      }
      run.Center().PreReadDetailCommand(season, episode, id, choice);
    }

    CommandStub command(id);
    command.affinityCheck = record->commandType == LnF::Game::Config::CommandType::AFFINITYCHECK;
    command.main = record->continueMain;
    command.affinity = record->continueAffinity;
    StoryStub story(season, episode);
    std::vector<Result> answers;
    int refused = 0;
    run.Player().OnReadCheck(
        &story, command, choice, [&](Result r) { answers.push_back(r); }, [&] { ++refused; });
    EXPECT_EQ(answers.size(), 1u) << id;
    EXPECT_EQ(refused, 0);
    const Result result = answers.empty() ? Result::STORY_END : answers[0];
    static const char* names[] = {"", " out of energy", " end"};
    transcript.push_back(std::to_string(id) + names[result]);
    // Between two lines the reader takes a few frames; the worker sends on its own.
    for (int i = 0; i < 5; ++i) run.Frame();
    return result;
  }

  Nullable<std::string> Text(const std::string& key) const {
    const auto* entry = texts->localizes->Find(key);
    return entry && *entry && (*entry)->trans ? (*(*entry)->trans)[0] : std::nullopt;
  }
};

TEST(FacadeEndToEndTest, TheSampleSeasonReadThroughTheFacades) {
  SeasonRun run;
  run.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  Reader reader{run, run.Center().StoryLocsConfig(), {}, {}};
  ASSERT_NE(reader.texts, nullptr);
  EXPECT_EQ(run.Center().NewPlayerConfig()->maxDailyEnergy, 100) << "the server's configuration came with the login";

  // After the login the daily refill is due: it moves the timer to tomorrow.
  run.Player().OnClaimDailyEnergy();
  EXPECT_EQ(run.Center().PlayerSave()->currentEnergy(), 100);
  const int64_t tomorrow = run.Center().PlayerSave()->nextUpdateDailyEnergy();
  EXPECT_GT(tomorrow, run.Center().ServerTime());

  // A line that is not the current one is refused through the alert and nothing is sent.
  CommandStub wrong(106);
  int refused = 0;
  run.Player().OnReadCheck(nullptr, wrong, 0, [](Result) { ADD_FAILURE() << "answered a wrong line"; },
                           [&] { ++refused; });
  EXPECT_EQ(run.alert->codes, std::vector<int32_t>{0x110004});
  run.alert->PressAll();
  EXPECT_EQ(refused, 1);

  const std::map<int32_t, int32_t> choices = {{112, 0}, {208, 0}, {214, 1}};
  auto choiceOf = [&](int32_t id) { return choices.count(id) ? choices.at(id) : 0; };
  int outOfEnergy = 0;
  for (int guard = 0; guard < 60; ++guard) {
    const int32_t id = run.Center().PlayerProgression()->currentCommandId();
    const Result result = reader.ReadCurrent(choiceOf(id));
    if (id == 106 && result == Result::SUCCESS) {
      std::vector<bool> named;
      run.Player().OnEnterPlayerName("Wren", [&](bool ok) { named.push_back(ok); });
      EXPECT_EQ(named, std::vector<bool>{true});
    }
    if (result == Result::STORY_END) break;
    if (result != Result::OUT_OF_ENERGY) continue;
    ++outOfEnergy;
    if (outOfEnergy == 1) {
      // The refill is not due yet: nothing is sent. The advert energy is.
      run.Player().OnClaimDailyEnergy();
      std::vector<bool> claimed;
      run.Player().OnClaimAdEnergy(0, [&](bool ok) { claimed.push_back(ok); });
      EXPECT_EQ(claimed, std::vector<bool>{true});
      EXPECT_EQ(run.Center().PlayerSave()->currentEnergy(), 10);
    } else {
      // The advert waits for its cool-down; a day later the refill is due.
      std::vector<bool> claimed;
      run.Player().OnClaimAdEnergy(0, [&](bool ok) { claimed.push_back(ok); });
      EXPECT_EQ(claimed, std::vector<bool>{false});
      ASSERT_TRUE(run.FramesUntil([&] { return run.Idle(); }));
      run.clock->Advance(static_cast<double>(tomorrow - run.Center().ServerTime()));
      run.Frame();
      ASSERT_GE(run.Center().ServerTime(), tomorrow);
      run.Player().OnClaimDailyEnergy();
      EXPECT_EQ(run.Center().PlayerSave()->currentEnergy(), 100);
    }
  }

  EXPECT_EQ(reader.transcript,
            (std::vector<std::string>{"105", "106", "108", "110", "111", "112", "114", "115", "119", "120",
                                      "205 out of energy", "205", "206 out of energy", "206", "207", "208", "209",
                                      "210", "213", "214", "216", "217 end"}));
  EXPECT_EQ(reader.waitedFor, (std::vector<int32_t>{105, 205})) << "one server read per episode";
  EXPECT_EQ(run.Center().PlayerProgression()->currentAffinityPoint(), 20);
  EXPECT_EQ(*run.Center().GetUnlockedSecretScenes(), std::vector<Nullable<std::string>>{std::string("ss_pier_song")});
  // Once, though the steps before it were answered in the same batch.
  EXPECT_EQ(*run.tracker->calls, std::vector<std::string>{"AppsFlyer:chapter 1"});

  ASSERT_TRUE(run.FramesUntil([&] { return run.Idle(); }));
  EXPECT_TRUE(run.errors.empty());
  EXPECT_TRUE(run.messages.empty()) << run.messages.front();
  EXPECT_EQ(run.remote->DataContext()->ProfileName, std::string("Wren"));
  auto profile = run.ServerProfile();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->profileName, std::string("Wren"));

  // Client, server and the local saves hold the same records.
  const auto& stored = *profile->gameData->gameDataList;
  const auto types = LnF::Game::Data::LNFPlayerDataFactory().GetProxyTypes();
  ASSERT_EQ(stored.size(), types.size());
  auto clientRecords = run.ClientData().SaveToPlayerProfileDTO();
  for (const auto& key : types) {
    SCOPED_TRACE(key);
    const auto* mine = clientRecords->gameDataList->Find(key);
    const auto* theirs = stored.Find(key);
    ASSERT_TRUE(mine && theirs);
    const std::string expected = RecordTree(mine->get());
    EXPECT_EQ(RecordTree(theirs->get()), expected);
    LnF::Game::LocalPlayerDataSaver::Flush();
    const auto file = LnF::Game::LocalPlayerDataSaver::SaveFile(key);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(engine::json::JsonValue::Parse(ReadFile(file)).ToString(false), expected);
  }
}

// A read the server holds back is given up by the transport's time-out; the
// wait ends with the alert, whose button returns to the title.
TEST(FacadeEndToEndTest, ALineTheServerNeverSendsEndsWithTheAlert) {
  SeasonRun run;
  run.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // Every attempt of the read, the first and the remote manager's 5 resends,
  // with room for the other channel's requests that meet a fault first.
  for (int i = 0; i < 16; ++i)
    run.server->Faults().Add({LnF::Server::FaultKind::Delay, "/action", false, std::chrono::seconds(30)});
  run.clock->SetFrameSeconds(1.0);
  // The time-outs must run out while the server holds its answers.
  run.answers.enabled = false;
  auto task = run.Center().ReadDetailCommand(1, 1, 105);
  ASSERT_TRUE(run.FramesUntil([&] { return task->Finished(); }, 2000));
  EXPECT_EQ(task->Value(), nullptr);
  ASSERT_EQ(run.alert->codes.size(), 1u);
  EXPECT_NE(run.alert->codes[0], 0);
  EXPECT_EQ(run.flow->reloads, 0);
  run.alert->PressAll();
  EXPECT_EQ(run.flow->reloads, 1);
  EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), "ClientDisconnected"), run.messages.end());
  run.server->Faults().Clear();
}

}  // namespace
}  // namespace facade_test
