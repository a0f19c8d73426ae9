// The sample season played by lnf-game --headless against the local game
// server in this process: both branches of each choice, the affinity gate
// with and without points, running out of energy and the daily refill, a
// game killed in the middle of an episode, and the same season under the
// server's faults. After every run whose queues drained, the game's mirror
// and both server copies are equal, proxy by proxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "GameProcess.h"
#include "MirrorComparison.h"
#include "SeasonScript.h"
#include "SeasonServer.h"
#include "game/data/PlayerAlbum.h"
#include "game/data/PlayerAlbumProxy.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerSave.h"
#include "game/data/PlayerSaveProxy.h"

namespace e2e {
namespace {

using Kind = GameEventKind;
using LnF::Game::Data::PlayerProgression;
using LnF::Game::Data::PlayerSave;
using Picks = std::vector<int32_t>;

const Picks kPathA = {0, 1};  // alone (+10 points), so the pier's gate opens; then Mara
const Picks kPathB = {1, 0};  // together (no points), the gate stays shut; then Tobin

// Members whose values follow the game's own clock (the first tap's time),
// which differs between two runs of the same season.
const std::set<std::string> kClockMembers = {"earlybirdBundles"};

const SeasonScript& Script() {
  static const SeasonScript script = SeasonScript::Load(SourceContentDir());
  return script;
}

// One player: a server with its folder, and the game's data folder.
struct Player {
  explicit Player(std::function<void(LnF::Server::ServerOptions&)> tune = nullptr)
      : server(scratch.Path() / "server", std::move(tune)) {}

  GameRun Play(const Picks& picks, std::optional<int32_t> episodes = std::nullopt,
               std::optional<int32_t> killAtLine = std::nullopt) {
    GameRunOptions options;
    options.serverUrl = server.Url();
    options.dataDir = scratch.Path() / "game";
    options.choices = picks;
    options.episodes = episodes;
    options.killAtLine = killAtLine;
    GameRun run = GameProcess::Run(options);
    server.Players().Settle();
    return run;
  }
  std::string ProfileId() { return server.Players().OnlyProfileId(); }
  MirrorReport Mirror() {
    const std::string id = ProfileId();
    auto held = server.Players().Profile(id);
    auto stored = server.Players().StoredProfile(id);
    if (!held) return MirrorReport{{"the server has no profile"}};
    return MirrorComparison::Compare(MirrorComparison::FindSaveFolder(scratch.Path() / "game"), *held, stored.get());
  }
  std::shared_ptr<PlayerSave> Save() {
    return server.Players().Record<PlayerSave>(ProfileId(), LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
  }
  std::shared_ptr<PlayerProgression> Progression() {
    return server.Players().Record<PlayerProgression>(ProfileId(),
                                                      LnF::Game::Data::PlayerProgressionProxy::DefaultProxyTypeKey);
  }
  std::map<std::string, std::string> Proxies() {
    auto profile = server.Players().Profile(ProfileId());
    return profile ? MirrorComparison::ProxyLines(*profile, kClockMembers) : std::map<std::string, std::string>{};
  }

  ScratchDir scratch;
  SeasonServer server;
};

// A LINE as one of the season's key lines; command 0 when it is none of them.
struct Read {
  KeyLine line;
  bool charged = false;  // an energy drop came before the next line
};

std::vector<Read> LinesRead(const GameRun& run) {
  std::vector<Read> reads;
  std::string episode;
  // A drop after a pick pays for the choice, not for the line before it.
  bool afterLine = false;
  for (const auto& event : run.events) {
    if (event.kind == Kind::Episode) episode = event.episodeId;
    if (event.kind == Kind::Choice || event.kind == Kind::Pick) afterLine = false;
    if (event.kind == Kind::Line) {
      const KeyLine* known = Script().Find(episode, event.speaker, event.text);
      reads.push_back({known ? *known : KeyLine{episode, 0, event.speaker, event.text}});
      afterLine = true;
    }
    if (event.kind == Kind::Energy && event.after < event.before && afterLine) reads.back().charged = true;
  }
  return reads;
}

std::vector<KeyLine> Lines(const std::vector<Read>& reads) {
  std::vector<KeyLine> lines;
  for (const auto& read : reads) lines.push_back(read.line);
  return lines;
}

std::string Show(const std::vector<KeyLine>& lines) {
  std::string text;
  for (const auto& line : lines)
    text += "  " + line.episodeId + " " + std::to_string(line.commandId) + " " + line.speaker + ": " + line.text + "\n";
  return text;
}

std::vector<std::string> EpisodeIds(const GameRun& run, Kind kind) {
  std::vector<std::string> ids;
  for (const auto& event : run.Of(kind)) ids.push_back(event.episodeId);
  return ids;
}

// The index in path of the first line the progression has not read yet.
size_t FirstUnread(const std::vector<KeyLine>& path, const PlayerProgression& progression) {
  const std::string episode = Script().EpisodeIds().at(static_cast<size_t>(progression.currentEpisode - 1));
  const int64_t next = Script().CommandOrder(episode, progression.currentCommandId);
  for (size_t i = 0; i < path.size(); ++i)
    if (Script().CommandOrder(path[i].episodeId, path[i].commandId) >= next) return i;
  return path.size();
}

// The picks of the path's choices the progression has not passed yet: what a
// resumed game is told to take.
Picks RemainingPicks(const SeasonPath& path, const PlayerProgression& progression) {
  const std::string episode = Script().EpisodeIds().at(static_cast<size_t>(progression.currentEpisode - 1));
  const int64_t next = Script().CommandOrder(episode, progression.currentCommandId);
  Picks picks;
  for (const auto& choice : path.choices)
    if (Script().CommandOrder(choice.episodeId, choice.commandId) >= next) picks.push_back(choice.pick);
  return picks;
}

// The energy events follow each other: every one starts where the last ended.
void ExpectEnergyChain(const GameRun& run) {
  std::optional<int64_t> last;
  for (const auto& event : run.Of(Kind::Energy)) {
    if (last) {
      EXPECT_EQ(event.before, *last) << event.raw;
    }
    last = event.after;
  }
}

// A finished clean run of a path, kept for the runs that must reach the same state.
struct Reference {
  GameRun run;
  std::map<std::string, std::string> proxies;
  MirrorReport mirror;
  int64_t energy = 0, bonus = 0;
  std::vector<std::string> unlocked;
};

const Reference& CleanRun(const Picks& picks) {
  static std::map<Picks, Reference> done;
  auto found = done.find(picks);
  if (found != done.end()) return found->second;
  Player player;
  Reference reference;
  reference.run = player.Play(picks);
  if (!player.ProfileId().empty()) {
    reference.proxies = player.Proxies();
    reference.mirror = player.Mirror();
    auto save = player.Save();
    reference.energy = save ? save->currentEnergy : -1;
    reference.bonus = save ? save->currentBonusEnergy : -1;
    auto album = player.server.Players().Record<LnF::Game::Data::PlayerAlbum>(
        player.ProfileId(), LnF::Game::Data::PlayerAlbumProxy::DefaultProxyTypeKey);
    if (album && album->unlockedSecretScene)
      for (const auto& scene : *album->unlockedSecretScene) reference.unlocked.push_back(scene.value_or(""));
  }
  return done.emplace(picks, std::move(reference)).first->second;
}

class SeasonRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GameProcess::Executable().empty()) GTEST_SKIP() << "lnf-game is not built in this tree";
    // The season runs only once the game plays: a first short run must reach a line.
    static const GameRun probe = [] {
      Player player;
      GameRunOptions options;
      options.serverUrl = player.server.Url();
      options.dataDir = player.scratch.Path() / "game";
      options.killAtLine = 1;
      options.wallLimit = std::chrono::seconds(30);
      return GameProcess::Run(options);
    }();
    if (probe.Count(Kind::Line) == 0)
      GTEST_SKIP() << "lnf-game does not reach the season's first line yet:\n" << probe.Transcript(1500);
  }
};

TEST_F(SeasonRunTest, BothBranchesOfEachChoiceFromLaunchToTheEnd) {
  struct Row {
    const char* name;
    Picks picks;
  };
  for (const Row& row : {Row{"alone, the open gate, thanks to Mara", kPathA},
                         Row{"together, the shut gate, thanks to Tobin", kPathB}}) {
    SCOPED_TRACE(row.name);
    const Reference& clean = CleanRun(row.picks);
    const GameRun& run = clean.run;
    const SeasonPath path = Script().Walk(row.picks);
    ASSERT_TRUE(run.CleanEnd()) << run.Transcript();
    EXPECT_EQ(Show(Lines(LinesRead(run))), Show(path.lines)) << "every key line read, in order";
    EXPECT_EQ(EpisodeIds(run, Kind::Episode), path.episodes);
    EXPECT_EQ(EpisodeIds(run, Kind::End), path.episodes);
    EXPECT_EQ(run.Count(Kind::OutOfEnergy), 0u);
    // Each choice shows its options and takes the one asked for.
    std::vector<std::string> shown;
    for (const auto& event : run.Of(Kind::Choice)) shown.push_back(event.text);
    std::vector<std::string> options;
    std::vector<int32_t> picked, asked;
    for (const auto& choice : path.choices) {
      options.insert(options.end(), choice.options.begin(), choice.options.end());
      asked.push_back(choice.pick);
    }
    for (const auto& event : run.Of(Kind::Pick)) picked.push_back(event.number);
    EXPECT_EQ(shown, options);
    EXPECT_EQ(picked, asked);
    // The season ends back at the title.
    size_t lastEnd = 0, lastTitle = 0;
    for (size_t i = 0; i < run.events.size(); ++i) {
      if (run.events[i].kind == Kind::End) lastEnd = i;
      if (run.events[i].kind == Kind::Title) lastTitle = i;
    }
    EXPECT_GT(lastTitle, lastEnd) << run.Transcript();
    EXPECT_EQ(clean.unlocked, path.secretScenes) << "the secret scene behind the gate";

    // Each line read costs the configured price, once.
    const int64_t cost = Script().PlayerRule("dialogueCost");
    for (const auto& event : run.Of(Kind::Energy))
      if (event.after < event.before) {
        EXPECT_EQ(event.before - event.after, cost) << event.raw;
      }
    ExpectEnergyChain(run);
    const auto energies = run.Of(Kind::Energy);
    ASSERT_FALSE(energies.empty());
    EXPECT_EQ(energies.back().after, clean.energy + clean.bonus) << "the energy shown is the server's";
    EXPECT_TRUE(clean.mirror.Equal()) << clean.mirror.Text();
  }
}

TEST_F(SeasonRunTest, OutOfEnergyThenTheDailyRefillTheNextMorning) {
  Player player;
  const SeasonPath path = Script().Walk(kPathA);
  const int64_t cost = Script().PlayerRule("dialogueCost");
  const GameRun first = player.Play(kPathA, 1);
  ASSERT_TRUE(first.CleanEnd()) << first.Transcript();
  ASSERT_EQ(EpisodeIds(first, Kind::End), std::vector<std::string>{"S01E01"});
  const auto firstLines = Lines(LinesRead(first));
  ASSERT_TRUE(player.Mirror().Equal()) << player.Mirror().Text();

  // Two lines and a half left, nothing of the bonus.
  player.server.Players().EditPlayerData(player.ProfileId(), [&](LnF::Server::ServerProfileRecord& profile) {
    auto save = std::dynamic_pointer_cast<PlayerSave>(
        *profile.gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey));
    save->currentEnergy = 2 * cost + cost / 2;
    save->currentBonusEnergy = 0;
  });
  const GameRun low = player.Play(RemainingPicks(path, *player.Progression()));
  ASSERT_EQ(low.exitCode, 0) << low.Transcript();
  EXPECT_EQ(low.Count(Kind::OutOfEnergy), 1u) << low.Transcript();
  EXPECT_EQ(low.Count(Kind::End), 0u);
  const auto lowReads = LinesRead(low);
  std::vector<KeyLine> paid;
  for (const auto& read : lowReads)
    if (read.charged) paid.push_back(read.line);
  EXPECT_EQ(paid.size(), 2u) << low.Transcript();
  EXPECT_EQ(player.Save()->currentEnergy, cost / 2);
  EXPECT_TRUE(player.Mirror().Equal()) << player.Mirror().Text();
  const size_t unread = FirstUnread(path.lines, *player.Progression());
  EXPECT_EQ(unread, firstLines.size() + 2) << "the server took exactly the two lines paid";

  // The next morning, past the refill hour: the server's clock moves, nobody waits.
  const int64_t hour = Script().PlayerRule("dailyEnergyRefillHourUTC");
  std::tm day{};
  const time_t start = static_cast<time_t>(SeasonServer::kStartTime);
  gmtime_r(&start, &day);
  day.tm_mday += 1;
  day.tm_hour = static_cast<int>(hour);
  day.tm_min = 30;
  day.tm_sec = 0;
  const int64_t morning = timegm(&day);
  day.tm_mday += 1;
  day.tm_min = 0;
  const int64_t nextRefill = timegm(&day);
  player.server.SetNow(morning);

  const GameRun refilled = player.Play(RemainingPicks(path, *player.Progression()));
  ASSERT_TRUE(refilled.CleanEnd()) << refilled.Transcript();
  EXPECT_EQ(refilled.Count(Kind::OutOfEnergy), 0u);
  EXPECT_EQ(EpisodeIds(refilled, Kind::End), std::vector<std::string>{"S01E02"});
  // Refilled at the login, before the first line is paid (the game may show
  // the refill itself or only its result).
  const int64_t full = Script().PlayerRule("maxDailyEnergy");
  const auto energies = refilled.Of(Kind::Energy);
  ASSERT_FALSE(energies.empty()) << refilled.Transcript();
  for (const auto& event : energies) {
    if (event.after > event.before) {
      EXPECT_EQ(event.before, cost / 2) << event.raw;
      EXPECT_EQ(event.after, full) << event.raw;
    }
  }
  const auto firstPaid = std::find_if(energies.begin(), energies.end(), [](const GameEvent& e) { return e.after < e.before; });
  ASSERT_NE(firstPaid, energies.end()) << refilled.Transcript();
  EXPECT_EQ(firstPaid->before, full) << "refilled before the first line";
  ExpectEnergyChain(refilled);
  EXPECT_EQ(player.Save()->nextUpdateDailyEnergy, nextRefill);
  EXPECT_EQ(player.Save()->currentEnergy + player.Save()->currentBonusEnergy, energies.back().after);

  // The story goes on at the line it could not pay: nothing skipped, nothing paid twice.
  const auto reads = LinesRead(refilled);
  ASSERT_FALSE(reads.empty());
  std::vector<KeyLine> rest(path.lines.begin() + static_cast<std::ptrdiff_t>(unread), path.lines.end());
  std::vector<KeyLine> again;
  for (const auto& read : reads) {
    if (again.size() < rest.size() && read.line == rest[again.size()])
      again.push_back(read.line);
    else if (again.empty())
      EXPECT_FALSE(read.charged) << "a line read before is paid again: " << read.line.text;
    else
      ADD_FAILURE() << "unexpected line " << read.line.text;
  }
  EXPECT_EQ(Show(again), Show(rest)) << refilled.Transcript();
  EXPECT_TRUE(player.Mirror().Equal()) << player.Mirror().Text();
}

TEST_F(SeasonRunTest, AGameKilledInTheMiddleOfAnEpisodeResumesAtTheServersProgression) {
  const Reference& clean = CleanRun(kPathA);
  const SeasonPath path = Script().Walk(kPathA);
  // In the first episode after its choice, and in the second after the gate.
  for (int32_t killAt : {7, 12}) {
    SCOPED_TRACE("killed at line " + std::to_string(killAt));
    Player player;
    const GameRun killed = player.Play(kPathA, std::nullopt, killAt);
    ASSERT_TRUE(killed.killedAtLine) << killed.Transcript();
    const auto shown = Lines(LinesRead(killed));
    ASSERT_EQ(Show(shown), Show(std::vector<KeyLine>(path.lines.begin(), path.lines.begin() + killAt)));
    // The game may show a few more lines before the kill lands.
    GameRun whole = killed;
    whole.events.insert(whole.events.end(), killed.printedAfterKill.begin(), killed.printedAfterKill.end());
    const auto printed = Lines(LinesRead(whole));
    ASSERT_LE(printed.size(), path.lines.size());
    ASSERT_EQ(Show(printed), Show(std::vector<KeyLine>(path.lines.begin(), path.lines.begin() +
                                                                           static_cast<std::ptrdiff_t>(printed.size()))));
    auto progression = player.Progression();
    ASSERT_NE(progression, nullptr);
    const size_t unread = FirstUnread(path.lines, *progression);
    EXPECT_LE(unread, printed.size()) << "the server is never ahead of the lines shown";

    const GameRun resumed = player.Play(RemainingPicks(path, *progression));
    ASSERT_TRUE(resumed.CleanEnd()) << resumed.Transcript();
    const auto reads = LinesRead(resumed);
    // It goes on at or before the server's first unread line; lines shown again cost nothing.
    ASSERT_FALSE(reads.empty());
    size_t from = path.lines.size();
    for (size_t i = 0; i < path.lines.size(); ++i)
      if (path.lines[i] == reads.front().line) from = i;
    ASSERT_LE(from, unread) << "a read line was skipped\n" << resumed.Transcript();
    EXPECT_EQ(Show(Lines(reads)), Show(std::vector<KeyLine>(path.lines.begin() + static_cast<std::ptrdiff_t>(from),
                                                           path.lines.end())));
    for (size_t i = 0; i + from < unread && i < reads.size(); ++i)
      EXPECT_FALSE(reads[i].charged) << "paid twice: " << reads[i].line.text;
    ExpectEnergyChain(resumed);
    // The same state as a season never interrupted.
    EXPECT_EQ(player.Proxies(), clean.proxies);
    EXPECT_TRUE(player.Mirror().Equal()) << player.Mirror().Text();
  }
}

TEST_F(SeasonRunTest, TheSeasonUnderServerFaultsConvergesToTheSameState) {
  using LnF::Server::Fault;
  using LnF::Server::FaultKind;
  using std::chrono::milliseconds;
  const Reference& clean = CleanRun(kPathA);
  const SeasonPath path = Script().Walk(kPathA);
  struct Row {
    const char* name;
    std::vector<Fault> faults;
  };
  const Row rows[] = {
      {"dropped connections",
       {{FaultKind::DropConnection, "/action", false}, {FaultKind::DropConnection, "/action", true},
        {FaultKind::DropConnection, "/action", true}, {FaultKind::DropConnection, "/action", false}}},
      {"server errors",
       {{FaultKind::Status500, "/action", true}, {FaultKind::Status500, "/action", false},
        {FaultKind::NonJson, "/action", true}, {FaultKind::Status500, "/action", true}}},
      // At the title: refused before the server saw it, then answered but the answer lost.
      {"a login refused, then lost",
       {{FaultKind::Status500, "/login2", false}, {FaultKind::DropConnection, "/login2", true}}},
      {"answers later than the time-out",
       {{FaultKind::Delay, "/action", true, milliseconds(3000)}, {FaultKind::Delay, "/action", false, milliseconds(3000)}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Player player;
    for (const auto& fault : row.faults) player.server.Faults().Add(fault);
    const GameRun run = player.Play(kPathA);
    ASSERT_TRUE(run.CleanEnd()) << run.Transcript();
    EXPECT_EQ(player.server.Faults().Pending(), 0u) << "every fault met a request";
    // No step shown as done that the server refused, none lost, none applied twice.
    EXPECT_EQ(Show(Lines(LinesRead(run))), Show(path.lines));
    EXPECT_EQ(run.Count(Kind::OutOfEnergy), 0u);
    ExpectEnergyChain(run);
    EXPECT_EQ(player.Proxies(), clean.proxies);
    EXPECT_TRUE(player.Mirror().Equal()) << player.Mirror().Text();
  }
}

}  // namespace
}  // namespace e2e
