// The data folder: profile files named by server ids, unreadable files left
// alone, and a batch whose result cannot be stored is refused, not lost.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "ServerTestSupport.h"
#include "server/ProfileStore.h"
#include "server/ServerIds.h"

using namespace Kestrix::BaseGame;
using namespace server_test;

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(ServerStoreTest, UnreadableProfilesAreReportedAndLeftAlone) {
  ServerFixture f;
  std::string goodId;
  {
    auto client = f.Client();
    Login login = client.LoginAs("kept-device");
    ASSERT_NE(login.login, nullptr);
    goodId = *login.login->ProfileId;
  }
  const auto profiles = f.dataDir / "profiles";
  const std::string brokenId = LnF::Server::ServerIds::NewGuid();
  const std::string misnamedId = LnF::Server::ServerIds::NewGuid();
  Write(profiles / (brokenId + ".json"), "{\"profile_id\":");
  Write(profiles / (misnamedId + ".json"), f.StoredText(goodId));  // another profile's content
  Write(profiles / "notes.json", "not a profile");
  f.Restart();

  EXPECT_EQ(f.server->Service().StoreProblems().size(), 2u);
  for (const auto& problem : f.server->Service().StoreProblems())
    EXPECT_TRUE(problem.find(brokenId) != std::string::npos || problem.find(misnamedId) != std::string::npos) << problem;
  EXPECT_EQ(ReadText(profiles / (brokenId + ".json")), "{\"profile_id\":");
  EXPECT_EQ(ReadText(profiles / "notes.json"), "not a profile");

  // The readable profile still serves its device.
  auto client = f.Client();
  Login again = client.LoginAs("kept-device");
  ASSERT_NE(again.login, nullptr);
  EXPECT_EQ(again.login->ProfileId, goodId);

  // Whatever a device id holds, the file is named by the server's id.
  Login odd = client.LoginAs("../../etc/passwd");
  ASSERT_NE(odd.login, nullptr);
  EXPECT_TRUE(std::filesystem::exists(profiles / (*odd.login->ProfileId + ".json")));
  for (const auto& entry : std::filesystem::directory_iterator(profiles)) {
    std::string stem = entry.path().stem().string();
    EXPECT_TRUE(LnF::Server::ServerIds::IsGuid(stem) || stem == "notes") << entry.path();
    EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
  }
}

TEST(ServerStoreTest, ABatchThatCannotBeStoredIsRefusedAndAppliedOnResend) {
  ServerFixture f;
  auto client = f.Client();
  Login login = client.LoginAs("full-disk-device");
  ASSERT_NE(login.login, nullptr);
  const std::string sid = *login.login->SessionId;
  const auto file = f.dataDir / "profiles" / (*login.login->ProfileId + ".json");
  const auto journal = f.dataDir / "profiles" / (*login.login->ProfileId + ".journal");
  const std::string before = ReadText(file);

  // Folders where the files go: neither the atomic rename nor the journal's
  // append can write.
  std::filesystem::remove(file);
  for (const auto& path : {file, journal}) {
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(path / "blocker");
  }
  auto refused = client.Send(sid, {{Earn(5), f.now, 1}, {Earn(6), f.now, 2}});
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(WireClient::Codes(*refused), (std::vector<int32_t>{0x6003, 0x6003}));

  std::filesystem::remove_all(file);
  std::filesystem::remove_all(journal);
  Write(file, before);
  auto resent = client.Send(sid, {{Earn(5), f.now, 1}, {Earn(6), f.now, 2}});
  ASSERT_NE(resent, nullptr);
  EXPECT_EQ(WireClient::Codes(*resent), (std::vector<int32_t>{0, 0}));
  auto wallet = f.StoredWallet(*login.login->ProfileId);
  ASSERT_NE(wallet, nullptr);
  // Applied once, from the first draws of the session.
  unsigned state = static_cast<unsigned>(login.login->RandomSeed);
  int32_t first = rand_r(&state) % 100, second = rand_r(&state) % 100;
  EXPECT_EQ(*wallet->draws, (std::vector<int32_t>{first, second}));
  // No temporary file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(f.dataDir / "profiles"))
    EXPECT_TRUE(entry.path().extension() == ".json" || entry.path().extension() == ".journal") << entry.path();
}

// A whole-record write whose text the file holds already, as the store left
// it, is left out; any other change, or a file replaced behind the store's
// back, is written.
TEST(ServerStoreTest, ARecordTheFileHoldsAlreadyIsNotWrittenAgain) {
  ServerFixture f;
  Login login = f.Client().LoginAs("unchanged-device");
  ASSERT_NE(login.login, nullptr);
  const std::string id = *login.login->ProfileId;
  auto& store = f.server->Service().Store();
  const auto file = store.PathOf(id);
  // A second name for the file as it is: a write renames a new file over the
  // first name, and the kept one still names the old file.
  const std::filesystem::path kept = file.string() + ".kept";
  auto keep = [&] {
    std::filesystem::remove(kept);
    std::filesystem::create_hard_link(file, kept);
  };
  auto written = [&] { return !std::filesystem::equivalent(file, kept); };
  auto put = [&](const std::function<void(LnF::Server::ServerProfileRecord&)>& change) {
    auto slot = store.SlotOfProfile(id);
    std::lock_guard lock(slot->mutex);
    auto record = LnF::Server::ProfileStore::Clone(*store.Load(*slot));
    change(*record);
    store.Put(slot, record);
  };
  const std::string text = ReadText(file);

  keep();
  put([](auto&) {});
  EXPECT_FALSE(written()) << "unchanged";
  EXPECT_EQ(ReadText(file), text);

  put([](auto& record) { record.profileName = std::string("Wren"); });
  EXPECT_TRUE(written()) << "changed";
  EXPECT_EQ(*store.ReadStored(id)->profileName, "Wren");

  // The old text put back behind the store's back: the file is not the one
  // it left, so its own text is written again.
  Write(file, text);
  keep();
  put([](auto&) {});
  EXPECT_TRUE(written()) << "replaced behind its back";
  EXPECT_EQ(*store.ReadStored(id)->profileName, "Wren");

  // And a record read back from the files after it left memory.
  {
    auto slot = store.SlotOfProfile(id);
    std::lock_guard lock(slot->mutex);
    store.Forget(*slot);
  }
  keep();
  put([](auto&) {});
  EXPECT_FALSE(written()) << "read back, unchanged";
  std::filesystem::remove(kept);
}

TEST(ServerStoreTest, TemporariesOfInterruptedWritesGoAtStartUp) {
  ServerFixture f;
  auto client = f.Client();
  Login login = client.LoginAs("orphan-device");
  ASSERT_NE(login.login, nullptr);
  pid_t earlier = fork();
  if (earlier == 0) _exit(0);
  ASSERT_GT(earlier, 0);
  waitpid(earlier, nullptr, 0);
  const auto file = f.dataDir / "profiles" / (*login.login->ProfileId + ".json");
  const auto orphan = f.dataDir / "profiles" / (*login.login->ProfileId + ".json.tmp" + std::to_string(earlier) + "-0");
  Write(orphan, "{\"profile_id\":\"");
  f.Restart();
  EXPECT_FALSE(std::filesystem::exists(orphan));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(f.server->Service().StoreProblems().empty());
}

TEST(ServerStoreTest, IdleProfilesLeaveMemoryAndAreReadBackWhenUsed) {
  ServerFixture f([](LnF::Server::ServerOptions& o) { o.idleProfileSeconds = 0; });
  auto client = f.Client();
  Login first = client.LoginAs("idle-device");
  ASSERT_NE(first.login, nullptr);
  ASSERT_NE(client.Send(*first.login->SessionId, {{Earn(7), f.now, 1}}), nullptr);
  // Idle profiles are swept at most once a second, by later requests.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_NE(client.LoginAs("other-device").login, nullptr);
  EXPECT_EQ(f.server->Service().LoadedProfiles(), 0u);

  // The session goes on from the file: the next item and the same generator.
  auto reply = client.Send(*first.login->SessionId, {{Earn(1), f.now, 2}});
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0}));
  unsigned state = static_cast<unsigned>(first.login->RandomSeed);
  int32_t a = rand_r(&state) % 100, b = rand_r(&state) % 100;
  EXPECT_EQ(*f.StoredWallet(*first.login->ProfileId)->draws, (std::vector<int32_t>{a, b}));
  Login again = client.LoginAs("idle-device");
  ASSERT_NE(again.login, nullptr);
  EXPECT_EQ(again.login->ProfileId, first.login->ProfileId);
}

TEST(ServerStoreTest, TheLeastRecentlyUsedProfilesLeaveMemoryPastTheBound) {
  ServerFixture f([](LnF::Server::ServerOptions& o) { o.maxLoadedProfiles = 3; });
  auto client = f.Client();
  std::vector<Login> logins;
  for (int i = 0; i < 7; ++i) {
    logins.push_back(client.LoginAs("crowd-" + std::to_string(i)));
    ASSERT_NE(logins.back().login, nullptr);
    EXPECT_LE(f.server->Service().LoadedProfiles(), 3u) << i;
  }
  // The first player was dropped long ago and plays on from the file.
  auto reply = client.Send(*logins.front().login->SessionId, {{Earn(1), f.now, 1}});
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0}));
}
