// lnf-server as a program: it prints the port it picked, serves the shipped
// sample season with the game's rules, stops on SIGTERM and keeps its players.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

#include "ServerTestSupport.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/records/SerializableDataLibrary.h"

extern char** environ;

using namespace server_test;

namespace {

class Program {
 public:
  explicit Program(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    std::string exe = LNF_SERVER_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    output = fdopen(out[0], "r");
  }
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

int PortOf(const std::string& line) {
  std::smatch m;
  std::regex pattern(R"(^lnf-server listening on http://127\.0\.0\.1:(\d+)\n$)");
  return std::regex_match(line, m, pattern) ? std::stoi(m[1]) : 0;
}

}  // namespace

TEST(ServerExecutableTest, ServesTheSampleSeasonAndKeepsItsPlayers) {
  if (!Kestrix::BaseGame::SerializableDataLibrary::Instance()) Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  const auto data = NewDataDir();
  const std::string settings = std::string(LNF_SOURCE_DIR) + "/content/settings/deployment.json";
  std::string profileId;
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
    EXPECT_EQ(program.Line(), "") << c.name;
    int status = 0;
    waitpid(program.pid, &status, 0);
    program.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << c.name;
  }
}
