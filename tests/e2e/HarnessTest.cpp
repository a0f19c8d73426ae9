// The parts of the end-to-end harness that need no game to play: the
// printed events, the season's lines from the content, the child-process
// runner over stand-in programs, and the three-way comparison over the
// game's client session against the server in-process.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <set>

#include "GameEvent.h"
#include "GameProcess.h"
#include "MirrorComparison.h"
#include "SeasonScript.h"
#include "SeasonServer.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerSave.h"
#include "game/data/PlayerSaveProxy.h"
#include "src/game/tests/LoopbackGameSession.h"

namespace e2e {
namespace {

using Kind = GameEventKind;

// The rows cover kinds that carry fields, bare kinds and malformed lines. A field that a kind does
// not use has to come back empty or zero, which is why the rows spell out all the fields and the
// loop compares all of them, not only those the kind is about.
TEST(GameEventTest, ParsesEveryPrintedKind) {
  struct Row {
    const char* line;
    Kind kind;
    std::string episode, speaker, text;
    int32_t number = 0;
    int64_t before = 0, after = 0;
  };
  const Row rows[] = {
      {"EPISODE S01E02", Kind::Episode, "S01E02", "", "", 0, 0, 0},
      {"LINE Mara: There you are. What do they call you?", Kind::Line, "", "Mara", "There you are. What do they call you?", 0, 0, 0},
      {"LINE : The harbor lanterns went out.", Kind::Line, "", "", "The harbor lanterns went out.", 0, 0, 0},
      {"LINE ???: Keeper: come down.", Kind::Line, "", "???", "Keeper: come down.", 0, 0, 0},
      {"LINE Tobin: ", Kind::Line, "", "Tobin", "", 0, 0, 0},
      {"CHOICE 1 Tobin, come with me.", Kind::Choice, "", "", "Tobin, come with me.", 1, 0, 0},
      {"PICK 0", Kind::Pick, "", "", "", 0, 0, 0},
      {"ENERGY 300 -> 290", Kind::Energy, "", "", "", 0, 300, 290},
      {"ENERGY 0 -> 300", Kind::Energy, "", "", "", 0, 0, 300},
      {"OUT OF ENERGY", Kind::OutOfEnergy, "", "", "", 0, 0, 0},
      {"END S01E01", Kind::End, "S01E01", "", "", 0, 0, 0},
      {"TITLE", Kind::Title, "", "", "", 0, 0, 0},
      {"QUIT\r\n", Kind::Quit, "", "", "", 0, 0, 0},
      // Anything else is not an event.
      {"", Kind::Unknown, "", "", "", 0, 0, 0},
      {"LINE no colon", Kind::Unknown, "", "", "", 0, 0, 0},
      {"PICK x", Kind::Unknown, "", "", "", 0, 0, 0},
      {"ENERGY 300 290", Kind::Unknown, "", "", "", 0, 0, 0},
      {"ENERGY 3a0 -> 290", Kind::Unknown, "", "", "", 0, 0, 0},
      {"EPISODE ", Kind::Unknown, "", "", "", 0, 0, 0},
      {"QUIT now", Kind::Unknown, "", "", "", 0, 0, 0},
  };
  for (const Row& row : rows) {
    const GameEvent event = GameEvent::Parse(row.line);
    EXPECT_EQ(event.kind, row.kind) << row.line;
    // The wrong kind is already reported, and comparing the fields of another kind would only bury
    // that message.
    if (event.kind != row.kind) continue;
    EXPECT_EQ(event.episodeId, row.episode) << row.line;
    EXPECT_EQ(event.speaker, row.speaker) << row.line;
    EXPECT_EQ(event.text, row.text) << row.line;
    EXPECT_EQ(event.number, row.number) << row.line;
    EXPECT_EQ(event.before, row.before) << row.line;
    EXPECT_EQ(event.after, row.after) << row.line;
  }
}

// Reduces lines to their command ids, in order, so that a walk can be compared with a plain list
// of numbers.
std::vector<int32_t> Ids(const std::vector<KeyLine>& lines) {
  std::vector<int32_t> ids;
  for (const auto& line : lines) ids.push_back(line.commandId);
  return ids;
}

// No player name is given to Load here, so the expected texts below carry the default one,
// "Robin". The literal ids and sentences are tied to the sample content: changing the season's
// dialogues means changing them here too.
TEST(SeasonScriptTest, KeyLinesAreTheConfiguredDialoguesWithTheServersTexts) {
  const SeasonScript script = SeasonScript::Load(SourceContentDir());
  EXPECT_EQ(script.EpisodeIds(), (std::vector<std::string>{"S01E01", "S01E02"}));
  ASSERT_EQ(script.KeyLines().size(), 21u);
  // The key leaves the speaker out, so this is stricter than Find needs: two speakers with the
  // same sentence in one episode would already fail.
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& line : script.KeyLines()) {
    const std::string type = script.CommandType(line.episodeId, line.commandId);
    EXPECT_TRUE(type == "DIALOGUE" || type == "DIALOGUEEXPRESSION") << line.commandId << " is " << type;
    // A brace left in the text would be a placeholder that was not filled in, and the line could
    // then never equal what the game prints.
    EXPECT_EQ(line.text.find('{'), std::string::npos) << line.text;
    EXPECT_FALSE(line.text.empty()) << line.commandId;
    // A printed line must name its command unambiguously.
    EXPECT_TRUE(seen.insert({line.episodeId, line.text}).second) << line.text;
  }
  // Find takes the episode, the speaker as shown and the whole text. The lookups after it change
  // one of these at a time to show that each has to match.
  const KeyLine* named = script.Find("S01E01", "Mara", "Come back tomorrow, Robin. The tide brings worse things than fog.");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->commandId, 120);
  const KeyLine* narration = script.Find("S01E02", "", "And so Lanternfall kept its light, for one more night at least.");
  ASSERT_NE(narration, nullptr);
  EXPECT_EQ(narration->commandId, 217);
  const KeyLine* hidden = script.Find("S01E02", "???", "Keeper\u2026 come down to the water, keeper\u2026");
  ASSERT_NE(hidden, nullptr) << "the overriding name is the one shown";
  // One added character is enough to miss: the text is matched whole, not by its beginning.
  EXPECT_EQ(script.Find("S01E01", "Mara", named->text + "!"), nullptr);
  EXPECT_EQ(script.Find("S01E02", "Mara", named->text), nullptr) << "lines are looked for in their own episode";

  // The configuration's order: episodes first, then the commands of each as configured.
  const int64_t choice = script.CommandOrder("S01E01", 112);
  // Only the order of the values is checked, not the values themselves, so callers may compare
  // them but should not count on the distance between two commands.
  EXPECT_LT(script.CommandOrder("S01E01", 111), choice);
  EXPECT_LT(choice, script.CommandOrder("S01E01", 116));
  EXPECT_LT(script.CommandOrder("S01E01", 121), script.CommandOrder("S01E02", 201));
  // Command 112 exists, but in the first episode; asked for under another episode it counts as
  // unknown.
  EXPECT_EQ(script.CommandOrder("S01E02", 112), -1);
  EXPECT_EQ(script.PlayerRule("dialogueCost"), 10);
  // An unknown rule throws, so a misspelt name cannot pass as a price or a limit of zero.
  EXPECT_THROW(script.PlayerRule("noSuchRule"), std::runtime_error);
}

// Walk plays the season on paper, from the content and a list of picks alone. The game runs are
// later held against its result, so a mistake here would show up there as a fault of the game.
TEST(SeasonScriptTest, WalksBothBranchesAndTheAffinityGate) {
  const SeasonScript script = SeasonScript::Load(SourceContentDir(), "Ada");
  struct Row {
    const char* name;
    std::vector<int32_t> picks;
    std::vector<int32_t> lines;
    std::vector<int32_t> taken;
    std::vector<std::string> secretScenes;
    int32_t affinity;
  };
  // In the first row, pick 0 leads through 114 and 115 and earns 10 points, so the gate takes 209
  // and 210; pick 1 at the second choice then ends on 216. In the second row, pick 1 leads through
  // 116 and 117 without points, the gate takes 211, and pick 0 ends on 215. The commands between
  // the branches are the same for both.
  const Row rows[] = {
      {"alone, then Mara: the gate opens on 10 points",
       {0, 1},
       {105, 106, 108, 110, 111, 114, 115, 119, 120, 205, 206, 207, 209, 210, 213, 216, 217},
       {0, 1},
       {"ss_pier_song"},
       10},
      {"together, then Tobin: no points, the gate stays shut",
       {1, 0},
       {105, 106, 108, 110, 111, 116, 117, 119, 120, 205, 206, 207, 211, 213, 215, 217},
       {1, 0},
       {},
       0},
      {"an empty list and options past the end take option 0",
       {},
       {105, 106, 108, 110, 111, 114, 115, 119, 120, 205, 206, 207, 209, 210, 213, 215, 217},
       {0, 0},
       {"ss_pier_song"},
       10},
      {"an option that does not exist is option 0", {7, 7}, {}, {0, 0}, {"ss_pier_song"}, 10},
  };
  for (const Row& row : rows) {
    const SeasonPath path = script.Walk(row.picks);
    EXPECT_EQ(path.episodes, script.EpisodeIds()) << row.name;
    // A row with no lines leaves them unchecked; the last one is only about which options are
    // taken and what follows from them.
    if (!row.lines.empty()) {
      EXPECT_EQ(Ids(path.lines), row.lines) << row.name;
    }
    std::vector<int32_t> taken;
    for (const auto& choice : path.choices) taken.push_back(choice.pick);
    EXPECT_EQ(taken, row.taken) << row.name;
    EXPECT_EQ(path.secretScenes, row.secretScenes) << row.name;
    EXPECT_EQ(path.affinity, row.affinity) << row.name;
  }
  // One pick for two choices: the second falls back to option 0. The options are listed in full
  // whichever one is taken, and the name given to Load stands in the text.
  const SeasonPath path = script.Walk({1});
  ASSERT_EQ(path.choices.size(), 2u);
  EXPECT_EQ(path.choices[0].options, (std::vector<std::string>{"I'll carry it out there myself.", "Tobin, come with me."}));
  EXPECT_EQ(path.lines[2].text, "Ada. Good. I'm Mara, and this is the last lit lantern in Lanternfall.");
}

// Stand-in programs for the runner: shell scripts in a scratch folder.
class RunnerTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of its statement, so the script is complete, and no
  // longer open for writing, when it is started. Writing the same name again replaces the earlier
  // script, which the wall limit test relies on in its loop.
  std::filesystem::path Script(const std::string& name, const std::string& body) {
    const auto path = scratch.Path() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  // None of the scripts connects to the server address; it only has to appear on the command line.
  GameRunOptions Options(const std::filesystem::path& exe) {
    GameRunOptions options;
    options.executable = exe;
    options.serverUrl = "http://127.0.0.1:9";
    options.dataDir = scratch.Path() / "data";
    return options;
  }
  // GoogleTest builds a new fixture for each test, so each test has its own folder object for
  // scripts and data.
  ScratchDir scratch;
};

TEST_F(RunnerTest, ReadsEventsExitCodeAndErrorOutput) {
  auto options = Options(Script("game", R"(echo "$@" >&2
echo "EPISODE S01E01"
printf 'LINE Mara: one\nLINE : two\n'
echo "QUIT"
exit 3
)"));
  options.choices = {1, 0, 1};
  options.episodes = 1;
  options.name = "Ada Lovelace";
  const GameRun run = GameProcess::Run(options);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.signal, 0);
  EXPECT_FALSE(run.timedOut);
  // The last event is a QUIT, so it is the exit code of 3 alone that keeps this from being a clean
  // end.
  EXPECT_FALSE(run.CleanEnd()) << "a clean end exits with 0";
  ASSERT_EQ(run.events.size(), 4u) << run.Transcript();
  EXPECT_EQ(run.Count(Kind::Line), 2u);
  EXPECT_EQ(run.events.back().kind, Kind::Quit);
  // The choices are joined by commas into one argument, and the name is shown without quotes
  // although it holds a space.
  EXPECT_NE(run.Transcript().find("--headless --server http://127.0.0.1:9 --data " + options.dataDir.string() +
                                  " --choices 1,0,1 --episodes 1 --name Ada Lovelace"),
            std::string::npos)
      << run.Transcript();
  // A process that ran has used some memory, so zero would mean that its usage was not collected.
  EXPECT_GT(run.peakResidentKb, 0);
}

TEST_F(RunnerTest, KillsAtTheNthLineAndIgnoresWhatFollows) {
  auto options = Options(Script("game", R"(echo "EPISODE S01E01"
echo "LINE : one"
echo "ENERGY 300 -> 290"
printf 'LINE : two\nLINE : three\n'
sleep 30
echo QUIT
)"));
  // Only LINE events count towards the kill. The episode and the energy change are read as well,
  // so the second line is the fourth event.
  options.killAtLine = 2;
  const GameRun run = GameProcess::Run(options);
  EXPECT_TRUE(run.killedAtLine);
  EXPECT_EQ(run.signal, SIGKILL);
  // A program ended by a signal has no exit code, and the field keeps its initial -1.
  EXPECT_EQ(run.exitCode, -1);
  ASSERT_EQ(run.events.size(), 4u) << run.Transcript();
  EXPECT_EQ(run.events.back().text, "two");
  // Written in the same write as the killing line, so it is in the pipe before the kill, though the
  // sleep left behind holds the pipe open.
  ASSERT_EQ(run.printedAfterKill.size(), 1u) << run.Transcript();
  EXPECT_EQ(run.printedAfterKill.front().text, "three");
  // The script sleeps for 30 seconds, so a run that waited for the pipe to close would go past
  // this bound.
  EXPECT_LT(run.wallSeconds, 20) << "the sleeping program was not waited for";
}

TEST_F(RunnerTest, AProgramThatHangsIsKilledAtTheWallLimit) {
  // The first program goes silent with its output still open, so the limit has to cover the
  // reading. The second closes its output and lives on: the reader sees the end at once, and the
  // limit has to cover the wait for the exit too. With a limit of 1 second and a sleep of 30, the
  // bound of 10 leaves room for a slow machine.
  for (const char* body : {"echo TITLE\nsleep 30\n", "exec >&-\nsleep 30\n"}) {
    auto options = Options(Script("game", body));
    options.wallLimit = std::chrono::seconds(1);
    const GameRun run = GameProcess::Run(options);
    EXPECT_TRUE(run.timedOut) << body;
    EXPECT_EQ(run.signal, SIGKILL) << body;
    EXPECT_LT(run.wallSeconds, 10) << body;
  }
}

TEST_F(RunnerTest, AMissingProgramIsAnError) {
  // A failed start is thrown rather than returned, so it cannot be taken for a game that ran and
  // printed nothing.
  EXPECT_THROW(GameProcess::Run(Options(scratch.Path() / "no-such-game")), std::runtime_error);
}

TEST(MirrorComparisonTest, FindsTheGamesSaveFolderNotTheServers) {
  ScratchDir dir;
  const auto data = dir.Path();
  EXPECT_TRUE(MirrorComparison::FindSaveFolder(data).empty());
  // The server's folder is made first and alone, so that finding nothing proves it is passed over
  // and not merely beaten by a better match.
  std::filesystem::create_directories(data / "server" / "Save");
  EXPECT_TRUE(MirrorComparison::FindSaveFolder(data).empty()) << "the in-process server's store is not the game's";
  std::filesystem::create_directories(data / "persistent" / "Save");
  EXPECT_EQ(MirrorComparison::FindSaveFolder(data), data / "persistent" / "Save");
}

using facade_test::CommandStub;
using facade_test::GameSession;
using facade_test::StoryStub;
using Lanternfall::Data::DataCenter;
using Result = Lanternfall::Data::DataPlayer::Result;

// Fetched from the data centre on every call, so the helpers do not hold on to a record across a
// login.
LnF::Game::Data::PlayerProgression& Progression() { return *DataCenter::Instance().PlayerProgression()->Writer(); }

// Reads the next line as the story would; its answer, or none when the check never answered.
std::optional<Result> ReadNext() {
  // Stays empty unless the callback runs, and an empty optional equals no Result, so a check that
  // gives no answer fails the comparison in the caller.
  std::optional<Result> answer;
  // The stubs are built from where the progression stands now, so calling this several times reads
  // successive lines.
  StoryStub story(Progression().currentSeason, Progression().currentEpisode);
  CommandStub command(Progression().currentCommandId);
  DataCenter::Instance().GetDataPlayer().OnReadCheck(&story, command, 0, [&](Result r) { answer = r; }, nullptr);
  return answer;
}

// Takes fresh copies from the server on each call, so it can be used before and after a change. A
// missing profile becomes a difference instead of a null pointer; here that includes the stored
// one, which Compare itself would accept as absent.
MirrorReport CompareSession(GameSession& s) {
  ServerPlayers players(*s.server);
  const std::string id = s.ProfileId();
  auto held = players.Profile(id);
  auto stored = players.StoredProfile(id);
  if (!held || !stored) return MirrorReport{{"no profile " + id}};
  return MirrorComparison::Compare(MirrorComparison::FindSaveFolder(s.client.path()), *held, stored.get());
}

// Compare starts a proxy's difference with its key and a colon. The colon is part of the prefix
// looked for, so a key that merely begins another key does not match it.
bool Mentions(const MirrorReport& report, const std::string& key) {
  for (const auto& difference : report.differences)
    if (difference.rfind(key + ":", 0) == 0) return true;
  return false;
}

TEST(MirrorComparisonTest, TheMirrorIsAheadUntilTheQueueDrainsThenAllThreeAgree) {
  GameSession s;
  s.Login();
  // A fatal assertion inside Login only leaves Login, so the test has to stop itself here.
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_TRUE(CompareSession(s).Equal()) << CompareSession(s).Text();
  const int32_t start = Progression().currentCommandId;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ReadNext(), Result::SUCCESS);

  // Mirrored at once, not sent yet.
  const MirrorReport ahead = CompareSession(s);
  // Reading a line moves the progression and also pays energy, so both records differ from the
  // server's.
  EXPECT_TRUE(Mentions(ahead, LnF::Game::Data::PlayerProgressionProxy::DefaultProxyTypeKey)) << ahead.Text();
  EXPECT_TRUE(Mentions(ahead, LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey)) << ahead.Text();

  // Being idle does not tell how many updates were made, so the count of three, one for each line
  // read, is awaited as well. The wait gives up after 400 frames.
  ASSERT_TRUE(s.FramesUntil([&] { return s.Idle() && s.http->Count("UpdatePlayerProgression") == 3; }, 400));
  ServerPlayers(*s.server).Settle();
  const MirrorReport drained = CompareSession(s);
  EXPECT_TRUE(drained.Equal()) << drained.Text();
  auto progression = ServerPlayers(*s.server).Record<LnF::Game::Data::PlayerProgression>(
      s.ProfileId(), LnF::Game::Data::PlayerProgressionProxy::DefaultProxyTypeKey);
  ASSERT_NE(progression, nullptr);
  // Three equal copies would also be found if none had moved, so the server's command is compared
  // with the one from before the reads.
  EXPECT_NE(progression->currentCommandId, start) << "the server took the steps";
  EXPECT_EQ(progression->currentCommandId, Progression().currentCommandId);
}

TEST(MirrorComparisonTest, AnEditedServerProfileReachesTheNextLoginAndItsMirror) {
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const std::string id = s.ProfileId();
  ServerPlayers players(*s.server);
  EXPECT_EQ(players.OnlyProfileId(), id);
  players.EditPlayerData(id, [](LnF::Server::ServerProfileRecord& profile) {
    // Find gives a pointer to the list's own shared pointer, and the cast shares that record, so
    // the changes below are made in the profile itself and nothing has to be put back.
    auto* record = profile.gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
    auto save = std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*record);
    // At 10 a line this is exactly two lines. The bonus is cleared too, since it could otherwise
    // pay for more.
    save->currentEnergy = 20;
    save->currentBonusEnergy = 0;
  });
  EXPECT_EQ(s.ServerEnergy(), 20);
  EXPECT_EQ(players.StoredProfile(id)->gameData->gameDataList->Find("PlayerSave") != nullptr, true);

  // The client still holds its earlier energy; the second login is what brings the edited value to
  // it and to its mirror.
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(s.ClientEnergy(), 20);
  EXPECT_TRUE(CompareSession(s).Equal()) << CompareSession(s).Text();
  // Two lines are paid, the third is not.
  EXPECT_EQ(ReadNext(), Result::SUCCESS);
  EXPECT_EQ(ReadNext(), Result::SUCCESS);
  // The energy went from 20 to 10 to 0, which no longer covers a line. The refused read sends no
  // update, hence the count of two below.
  EXPECT_EQ(ReadNext(), Result::OUT_OF_ENERGY);
  ASSERT_TRUE(s.FramesUntil([&] { return s.Idle() && s.http->Count("UpdatePlayerProgression") == 2; }, 400));
  players.Settle();
  EXPECT_EQ(s.ServerEnergy(), 0);
  const MirrorReport report = CompareSession(s);
  EXPECT_TRUE(report.Equal()) << report.Text();
}

TEST(MirrorComparisonTest, MaskedMembersReadAsNull) {
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  auto profile = ServerPlayers(*s.server).Profile(s.ProfileId());
  ASSERT_NE(profile, nullptr);
  const auto plain = MirrorComparison::ProxyLines(*profile);
  const auto masked = MirrorComparison::ProxyLines(*profile, {"currentEnergy"});
  // Masking blanks members but drops no proxy, so two masked profiles still show a proxy that only
  // one of them has.
  ASSERT_EQ(plain.size(), masked.size());
  const std::string save = masked.at(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
  EXPECT_NE(save.find("\"currentEnergy\":null"), std::string::npos) << save;
  // The unmasked line must hold a value here, or the null above would prove nothing about the
  // mask.
  EXPECT_EQ(plain.at(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey).find("\"currentEnergy\":null"),
            std::string::npos);
  // A record without the masked member comes out unchanged.
  EXPECT_EQ(masked.at(LnF::Game::Data::PlayerProgressionProxy::DefaultProxyTypeKey),
            plain.at(LnF::Game::Data::PlayerProgressionProxy::DefaultProxyTypeKey));
}

}  // namespace
}  // namespace e2e
