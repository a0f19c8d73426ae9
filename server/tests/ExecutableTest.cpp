// lnf-server as a program: it prints the port it picked, serves the shipped
// sample season with the game's rules, stops on SIGTERM and keeps its players.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "ServerTestSupport.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/login/Cheat.h"
#include "foundation/records/SerializableDataLibrary.h"
#if LNF_SERVER_WITH_GAME
#include "game/data/PlayerSave.h"
#endif

// The tests start the built server as a child process, read its output through a pipe, and judge
// it by what it prints, what it answers to a WireClient and how it exits. Program holds the child
// and the read end of the pipe. The line with the port must be read before a client can connect,
// since most servers here are started with port 0. Where a start must be refused, the test reads
// the output and then expects a non-zero exit code; where it must succeed, the test ends the
// server with SIGTERM and expects 0.
extern char** environ;

using namespace server_test;

namespace {

// The whole line has to match, newline included, so other text or a line cut short gives 0. A line
// ending in ":8123" and a newline gives 8123.
int PortOf(const std::string& line) {
  std::smatch m;
  std::regex pattern(R"(^lnf-server listening on http://127\.0\.0\.1:(\d+)\n$)");
  return std::regex_match(line, m, pattern) ? std::stoi(m[1]) : 0;
}

// A pid above 0 means a child that has not been waited for. Whoever waits for it sets pid to -1,
// so that the destructor does not signal a number the system may have given to another process.
class Program {
 public:
  // withErrors: what the program writes to its error stream comes in the lines too.
  explicit Program(const std::vector<std::string>& args, bool withErrors = false) {
    int out[2];
    // On failure pid stays -1 and output null, which Line and the destructor both accept.
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (withErrors) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    std::string exe = LNF_SERVER_EXE;
    argv.push_back(exe.data());
    // argv takes pointers to writable characters, so the arguments are copied into strings that
    // live until the spawn is done. The loop below must go by reference, or the pointers would
    // refer to strings already gone.
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns its error, and pid is not to be relied on then; -1 marks that there is
    // no child.
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end open, reading would never come to an end after the
    // child exits, and Line would block.
    close(out[1]);
    // The stream takes over the descriptor, so fclose in the destructor closes both.
    output = fdopen(out[0], "r");
  }
  // A failed ASSERT leaves a test early with the server still running. SIGKILL cannot be ignored,
  // and the wait keeps the child from staying behind as a zombie.
  ~Program() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (output) fclose(output);
  }
  // The first line the program prints.
  std::string Line() {
    char buffer[512] = {};
    return output && fgets(buffer, sizeof buffer, output) ? std::string(buffer) : std::string();
  }
  // Lines up to the one that says where it listens (or the end); its port, 0 without.
  int Listening(std::string* before = nullptr) {
    for (std::string line = Line(); !line.empty(); line = Line()) {
      if (int port = PortOf(line)) return port;
      if (before) *before += line;
    }
    return 0;
  }
  // For a program that ends by itself; it blocks as long as the program runs. An end by a signal
  // gives -1.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A program that SIGTERM simply killed gives -1, so an expected 0 shows that it caught the
  // signal and left in order.
  int Terminate() {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid = -1;
  FILE* output = nullptr;
};


}  // namespace

TEST(ServerExecutableTest, ServesTheSampleSeasonAndKeepsItsPlayers) {
  // The test reads the server's replies with this library too. The instance is shared by the tests
  // of this process, so it is created only when none exists.
  if (!Kestrix::BaseGame::SerializableDataLibrary::Instance()) Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  const auto data = NewDataDir();
  const std::string settings = std::string(LNF_SOURCE_DIR) + "/content/settings/deployment.json";
  std::string profileId;
  // Both runs use the same folder and device, so the second must find the profile the first one
  // made.
  for (int run = 0; run < 2; ++run) {
    Program program({"--port", "0", "--data", data.string(), "--settings", settings});
    ASSERT_GT(program.pid, 0);
    int port = PortOf(program.Line());
    ASSERT_GT(port, 0);
    WireClient client(port);
    Login login = client.LoginAs("program-device");
#if LNF_SERVER_WITH_GAME
    ASSERT_NE(login.login, nullptr) << "code " << login.code;
    // The game's new player, over the shipped configuration.
    EXPECT_NE(login.login->PlayerProfileDTO->gameDataList->Find("PlayerSave"), nullptr);
    EXPECT_FALSE(login.login->ConfigResponseDTO->ConfigDTOList->empty());
    if (run == 0) profileId = *login.login->ProfileId;
    EXPECT_EQ(login.login->ProfileId, profileId);
#else
    EXPECT_EQ(login.code, 0x10018);
#endif
    // Waits for the exit, so the next run does not meet a server that still holds the data folder.
    EXPECT_EQ(program.Terminate(), 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

TEST(ServerExecutableTest, RefusesBadArguments) {
  const std::string settings = std::string(LNF_SOURCE_DIR) + "/content/settings/deployment.json";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  // After the empty one, each case is a complete command line with one thing wrong.
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"a port that is no number", {"--port", "http", "--data", "/tmp", "--settings", settings}},
      {"an unknown switch", {"--port", "0", "--data", "/tmp", "--settings", settings, "--verbose"}},
      {"settings that do not exist", {"--port", "0", "--data", "/tmp", "--settings", "/nonexistent/deployment.json"}},
      {"a configuration that does not exist", {"--port", "0", "--data", "/tmp", "--settings", settings, "--config", "/nonexistent.json"}},
  };
  for (const Case& c : cases) {
    Program program(c.args);
    ASSERT_GT(program.pid, 0) << c.name;
    // An empty line means the output ended without a word about listening. The error stream is not
    // captured here.
    EXPECT_EQ(program.Line(), "") << c.name;
    int status = 0;
    waitpid(program.pid, &status, 0);
    program.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << c.name;
  }
}

TEST(ServerExecutableTest, ReplaysCheatOnlyWhenStartedForDevelopment) {
#if LNF_SERVER_WITH_GAME
  if (!Kestrix::BaseGame::SerializableDataLibrary::Instance()) Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  const std::string settings = std::string(LNF_SOURCE_DIR) + "/content/settings/deployment.json";
  // Each mode gets its own folder, so energy earned in one cannot show up in the other.
  for (bool development : {false, true}) {
    const auto data = NewDataDir();
    std::vector<std::string> args = {"--port", "0", "--data", data.string(), "--settings", settings};
    if (development) args.push_back("--development");
    Program program(args, true);
    std::string notices;
    int port = program.Listening(&notices);
    ASSERT_GT(port, 0) << notices;
    // Compares both ways: the notice must appear with the switch and must be absent without it.
    EXPECT_EQ(notices.find("development mode") != std::string::npos, development) << notices;

    WireClient client(port);
    Login login = client.LoginAs("cheat-device");
    ASSERT_NE(login.login, nullptr);
    auto cheat = std::make_shared<Kestrix::BaseGame::Cheat>();
    cheat->command = std::string("IapCheat");
    cheat->args = std::vector<Kestrix::BaseGame::Nullable<std::string>>{"0|1000000"};
    auto reply = client.Send(*login.login->SessionId, {{cheat, login.login->ServerTime, 1}});
    ASSERT_NE(reply, nullptr);
    // The cheat succeeds with 0 in development and is turned away with 0x1006 otherwise.
    EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{development ? 0 : 0x1006})) << development;

    // A second login shows the player as the server kept it, which the reply to the batch alone
    // would not prove.
    Login again = client.LoginAs("cheat-device");
    ASSERT_NE(again.login, nullptr);
    auto* save = again.login->PlayerProfileDTO->gameDataList->Find("PlayerSave");
    ASSERT_NE(save, nullptr);
    auto energy = std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*save)->currentBonusEnergy;
    EXPECT_EQ(energy >= 1000000, development) << energy;
    EXPECT_EQ(program.Terminate(), 0);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
#endif
}

TEST(ServerExecutableTest, ASecondServerOnTheSameFolderOrPortRefusesToStart) {
  if (!Kestrix::BaseGame::SerializableDataLibrary::Instance()) Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  const std::string settings = std::string(LNF_SOURCE_DIR) + "/content/settings/deployment.json";
  const auto data = NewDataDir();
  const auto otherData = NewDataDir();
  Program first({"--port", "0", "--data", data.string(), "--settings", settings});
  const int port = first.Listening();
  ASSERT_GT(port, 0);
  // Each case collides in one point only: the first shares the folder but picks a free port, the
  // second shares the port but has its own folder.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"the same folder", {"--port", "0", "--data", data.string(), "--settings", settings},
       "another lnf-server uses the data folder"},
      {"the same port", {"--port", std::to_string(port), "--data", otherData.string(), "--settings", settings},
       "cannot listen on 127.0.0.1:"},
  };
  for (const Case& c : cases) {
    Program second(c.args, true);
    std::string said;
    EXPECT_EQ(second.Listening(&said), 0) << c.name;
    EXPECT_NE(said.find(c.message), std::string::npos) << c.name << ": " << said;
    EXPECT_NE(second.Wait(), 0) << c.name;
  }
  // The first one still serves.
  WireClient client(port);
  // Only an answer is asked for, not a successful login, so this also holds in a build without the
  // game's rules.
  EXPECT_NE(client.LoginAs("still-first").reply, nullptr);
  EXPECT_EQ(first.Terminate(), 0);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::remove_all(otherData, ec);
}

TEST(ServerExecutableTest, ADamagedShopBesideTheConfigurationStopsTheStart) {
  const std::string settings = std::string(LNF_SOURCE_DIR) + "/content/settings/deployment.json";
  const auto data = NewDataDir();
  const auto content = NewDataDir();
  std::filesystem::copy_file(std::string(LNF_SOURCE_DIR) + "/content/GameConfig/config_all.json",
                             content / "config_all.json");
  // The text stops right after a key, so it is not valid JSON. The temporary stream closes at the
  // end of the statement, so the file is complete before the program starts.
  std::ofstream(content / "shop.json") << R"({"categories": )";
  Program program({"--port", "0", "--data", data.string(), "--settings", settings, "--config",
                   (content / "config_all.json").string()},
                  true);
  std::string said;
  EXPECT_EQ(program.Listening(&said), 0);
  // The message must name the full path, which shows that the shop was looked for next to the
  // configuration given.
  EXPECT_NE(said.find("the shop document " + (content / "shop.json").string() + " does not load"), std::string::npos)
      << said;
  EXPECT_NE(program.Wait(), 0);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::remove_all(content, ec);
}
