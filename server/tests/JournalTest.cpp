// The profile journal: a replay batch is one appended entry; a crash at any
// byte of the last entry loses only that unacknowledged batch; a damaged
// journal is refused with the files left as they are; old record files load;
// the journal folds into the record file past its bound and at shutdown.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <map>

#include "ServerTestSupport.h"
#include "foundation/errors/GameActionExceptionCode.h"
#include "foundation/errors/SessionServiceExceptionCode.h"
#include "server/ProfileJournal.h"
#include "server/ProfileStore.h"

using namespace Kestrix::BaseGame;
using namespace server_test;
using LnF::Server::ProfileJournal;

namespace {

using Files = std::map<std::string, std::string>;

// What a crash leaves: the profile folder's files as they are now.
Files Snapshot(const ServerFixture& f) {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator(f.dataDir / "profiles"))
    files[e.path().filename().string()] = ReadText(e.path());
  return files;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The server starts again over the files a crash left (its shutdown
// would have folded the journals).
void RestartAfterCrash(ServerFixture& f, const Files& files) {
  f.Restart();
  for (const auto& e : std::filesystem::directory_iterator(f.dataDir / "profiles")) std::filesystem::remove(e.path());
  for (const auto& [name, bytes] : files) WriteFile(f.dataDir / "profiles" / name, bytes);
}

// A profile's content apart from the count of record file rewrites.
std::string InMemory(ServerFixture& f, const std::string& profileId) {
  auto profile = f.server->Service().Profile(profileId);
  if (!profile) return "";
  profile->journalGeneration = 0;
  return LnF::Server::ProfileStore::Serialize(*profile);
}

std::string JournalName(const std::string& profileId) { return profileId + ".journal"; }

// A journal's frames, without the zeros the file is grown by ahead of them.
std::string Written(std::string journal) {
  while (!journal.empty() && journal.back() == '\0') journal.pop_back();
  return journal;
}

// The byte where each frame starts, and the end.
std::vector<size_t> FrameStarts(const std::string& journal) {
  std::vector<size_t> starts;
  for (size_t pos = 0; pos < journal.size(); pos += 28 + std::stoul(journal.substr(pos, 8), nullptr, 16))
    starts.push_back(pos);
  starts.push_back(journal.size());
  return starts;
}

struct Player {
  std::string profileId, sessionId;
  int64_t sequence = 0;
};

Player LoginAs(ServerFixture& f, const std::string& device) {
  Login login = f.Client().LoginAs(device);
  EXPECT_NE(login.login, nullptr);
  if (!login.login) return {};
  return {*login.login->ProfileId, *login.login->SessionId, 0};
}

// A batch of earnings to the server running now; the item codes answered.
std::vector<int32_t> Earn(ServerFixture& f, Player& p, std::vector<int32_t> amounts) {
  std::vector<Item> items;
  for (int32_t amount : amounts) items.push_back({server_test::Earn(amount), f.now, ++p.sequence});
  auto reply = f.Client().Send(p.sessionId, items);
  return reply ? WireClient::Codes(*reply) : std::vector<int32_t>{-1};
}

int32_t Code(SessionServiceExceptionCode c) { return static_cast<int32_t>(c); }

}  // namespace

TEST(ServerJournalTest, FramesCarryTheLengthAndZlibsCrc32) {
  // The check value of CRC-32 over "123456789".
  const std::string frame = ProfileJournal::Frame("123456789");
  const std::string head = "00000009 cbf43926 ";
  ASSERT_EQ(frame.substr(0, 18), head);
  char headCrc[9];
  std::snprintf(headCrc, sizeof headCrc, "%08lx",
                crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(head.data()), head.size()));
  EXPECT_EQ(frame, head + headCrc + " 123456789\n");

  const std::string frames = ProfileJournal::HeaderFrame(3, "r") + frame + ProfileJournal::Frame("");
  auto read = ProfileJournal::Parse(frames + std::string(100, '\0'), "j");
  EXPECT_EQ(read.goodBytes, frames.size());
  EXPECT_FALSE(read.headerMissing);
  EXPECT_EQ(read.generation, 3);
  EXPECT_EQ(read.rules, "r");
  EXPECT_EQ(read.entries, (std::vector<std::string>{"123456789", ""}));
  EXPECT_FALSE(read.tornTail);
}

TEST(ServerJournalTest, ABatchIsOneEntryAndACrashInsideTheLastOneDropsOnlyThatBatch) {
  ServerFixture f;
  Player p = LoginAs(f, "crash-device");
  const std::string recordFile = p.profileId + ".json";
  const std::string afterLogin = Snapshot(f).at(recordFile);
  const std::string loggedIn = InMemory(f, p.profileId);

  std::vector<std::string> states;
  std::vector<std::string> journals;
  for (auto amounts : {std::vector<int32_t>{5, 6}, {7}, {8, 9, 10}}) {
    ASSERT_EQ(Earn(f, p, amounts), std::vector<int32_t>(amounts.size(), 0));
    Files files = Snapshot(f);
    // The record file stays as the login wrote it; each batch adds a frame.
    EXPECT_EQ(files.at(recordFile), afterLogin);
    journals.push_back(Written(files.at(JournalName(p.profileId))));
    states.push_back(InMemory(f, p.profileId));
    EXPECT_EQ(f.StoredText(p.profileId), states.back());
  }
  const std::string& before = journals[1];
  const std::string& full = journals[2];
  ASSERT_EQ(full.substr(0, before.size()), before);
  ASSERT_EQ(FrameStarts(full).size(), 5u);  // the header, three entries, the end

  // Every cut inside the last entry, and that entry's bytes never written.
  RestartAfterCrash(f, {{recordFile, afterLogin}, {JournalName(p.profileId), full}});
  const auto journalPath = f.dataDir / "profiles" / JournalName(p.profileId);
  EXPECT_EQ(f.StoredText(p.profileId), states[2]);
  for (size_t cut = before.size(); cut < full.size(); ++cut)
    for (size_t room : {size_t(0), size_t(4096)}) {
      WriteFile(journalPath, full.substr(0, cut) + std::string(room, '\0'));
      ASSERT_EQ(f.StoredText(p.profileId), states[1]) << "cut at byte " << cut << " of " << full.size();
    }
  // Parts of the entry on disk and others not.
  std::string holes = full;
  for (size_t i = before.size() + 10; i < holes.size(); i += 20) holes.replace(i, 7, 7, '\0');
  WriteFile(journalPath, holes);
  EXPECT_EQ(f.StoredText(p.profileId), states[1]);
  WriteFile(journalPath, before + std::string(full.size() - before.size(), '\0'));
  EXPECT_EQ(f.StoredText(p.profileId), states[1]);
  // A crash while the journal was made leaves nothing of it.
  for (size_t cut : {size_t(0), size_t(5), FrameStarts(full)[1], FrameStarts(full)[2] - 1}) {
    WriteFile(journalPath, full.substr(0, cut));
    EXPECT_EQ(f.StoredText(p.profileId), loggedIn) << "cut at byte " << cut;
  }

  // The next server cuts the torn end off and takes the unacknowledged batch
  // again: the journal comes out as the one before the crash.
  const size_t middle = before.size() + (full.size() - before.size()) / 2;
  RestartAfterCrash(f, {{recordFile, afterLogin}, {JournalName(p.profileId), full.substr(0, middle)}});
  p.sequence = 3;
  ASSERT_EQ(Earn(f, p, {8, 9, 10}), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(Written(ReadText(journalPath)), full);
  EXPECT_EQ(InMemory(f, p.profileId), states[2]);
}

// A new journal's header and first batch reach the disk in one write. A torn
// write then must not keep that batch and lose the header: the batch's frame
// begins inside the first 512-byte sector, with the header, so whatever loses
// the header loses the frame's start too.
TEST(ServerJournalTest, ANewJournalsFirstBatchBeginsInTheSectorOfItsHeader) {
  ServerFixture f;
  Player p = LoginAs(f, "first-write-device");
  const std::string loggedIn = InMemory(f, p.profileId);
  ASSERT_EQ(Earn(f, p, {5, 6}), (std::vector<int32_t>{0, 0}));
  const std::string afterBatch = InMemory(f, p.profileId);
  Files files = Snapshot(f);
  const std::string journal = Written(files.at(JournalName(p.profileId)));
  const std::vector<size_t> starts = FrameStarts(journal);
  ASSERT_EQ(starts.size(), 3u);  // the header, the batch, the end
  EXPECT_LT(starts[1], 512u);
  EXPECT_EQ(f.StoredText(p.profileId), afterBatch);
  // The first sector lost, whatever came after it: nothing of the journal.
  std::string torn = files.at(JournalName(p.profileId));
  torn.replace(0, 512, 512, '\0');
  files[JournalName(p.profileId)] = torn;
  RestartAfterCrash(f, files);
  EXPECT_EQ(f.StoredText(p.profileId), loggedIn);
}

TEST(ServerJournalTest, ADamagedJournalIsRefusedAndLeftAsItIs) {
  ServerFixture f;
  Player p = LoginAs(f, "damaged-device");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Earn(f, p, {i + 1}), (std::vector<int32_t>{0}));
  const Files crash = Snapshot(f);
  const std::string journal = crash.at(JournalName(p.profileId));
  const std::vector<size_t> starts = FrameStarts(Written(journal));

  struct Case {
    const char* name;
    size_t byte;  // flipped
  };
  const std::vector<Case> cases = {
      {"the header's text", starts[0] + 30},
      {"the first entry's length", starts[1] + 7},
      {"the first entry's text", starts[1] + 40},
      {"the second entry's checksum", starts[2] + 12},
      {"the line end of the second entry", starts[3] - 1},
  };
  for (const Case& c : cases) {
    Files damaged = crash;
    damaged[JournalName(p.profileId)][c.byte] ^= 0x01;
    RestartAfterCrash(f, damaged);
    EXPECT_THROW(f.server->Service().Store().ReadStored(p.profileId), std::exception) << c.name;
    // Neither the batch nor a login goes on from a part of the player's data.
    EXPECT_EQ(Earn(f, p, {1}), (std::vector<int32_t>{Code(SessionServiceExceptionCode::ForwardServerError)}))
        << c.name;
    --p.sequence;
    EXPECT_EQ(f.Client().LoginAs("damaged-device").code, static_cast<int32_t>(GameActionExceptionCode::PlayerLoadProfileFailed))
        << c.name;
    EXPECT_EQ(Snapshot(f), damaged) << c.name;
  }

  // An entry that checks but does not replay to the session it recorded.
  {
    const size_t begin = starts[2] + 27, end = starts[3] - 1;
    std::string payload = journal.substr(begin, end - begin);
    const size_t at = payload.find("\"random_state\":");
    ASSERT_NE(at, std::string::npos);
    payload.insert(at + 15, "1");
    Files altered = crash;
    altered[JournalName(p.profileId)] = journal.substr(0, starts[2]) + ProfileJournal::Frame(payload) + journal.substr(starts[3]);
    RestartAfterCrash(f, altered);
    try {
      f.server->Service().Store().ReadStored(p.profileId);
      ADD_FAILURE() << "an altered entry was replayed";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("does not replay"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Earn(f, p, {1}), (std::vector<int32_t>{Code(SessionServiceExceptionCode::ForwardServerError)}));
    --p.sequence;
    EXPECT_EQ(Snapshot(f), altered);
  }

  // Batches written under other rules are not replayed with these.
  f.tune = [](LnF::Server::ServerOptions& o) { o.development = true; };
  RestartAfterCrash(f, crash);
  EXPECT_EQ(Earn(f, p, {1}), (std::vector<int32_t>{Code(SessionServiceExceptionCode::ForwardServerError)}));
  --p.sequence;
  EXPECT_EQ(Snapshot(f), crash);
  f.tune = nullptr;
  RestartAfterCrash(f, crash);
  EXPECT_EQ(Earn(f, p, {1}), (std::vector<int32_t>{0}));
}

TEST(ServerJournalTest, RecordFilesFromBeforeJournalsLoadAndGoOnWithOne) {
  ServerFixture f;
  Player p = LoginAs(f, "old-device");
  f.Restart();
  // The record file as servers without journals wrote it.
  const auto recordPath = f.dataDir / "profiles" / (p.profileId + ".json");
  std::string old = ReadText(recordPath);
  const std::string field = ",\"journal_generation\":1";
  ASSERT_NE(old.find(field), std::string::npos);
  old.erase(old.find(field), field.size());
  const std::string content = f.StoredText(p.profileId);
  RestartAfterCrash(f, {{p.profileId + ".json", old}});
  EXPECT_TRUE(f.server->Service().StoreProblems().empty());
  EXPECT_EQ(f.StoredText(p.profileId), content);

  ASSERT_EQ(Earn(f, p, {4, 2}), (std::vector<int32_t>{0, 0}));
  const std::string after = InMemory(f, p.profileId);
  Files crash = Snapshot(f);
  EXPECT_EQ(crash.at(p.profileId + ".json"), old);
  EXPECT_EQ(ProfileJournal::Parse(crash.at(JournalName(p.profileId)), "j").generation, 0);
  RestartAfterCrash(f, crash);
  EXPECT_EQ(f.StoredText(p.profileId), after);
  ASSERT_EQ(Earn(f, p, {1}), (std::vector<int32_t>{0}));
}

TEST(ServerJournalTest, TheJournalFoldsIntoTheRecordFilePastItsBoundAndAtShutdown) {
  ServerFixture f([](LnF::Server::ServerOptions& o) {
    o.journalMinBytes = 0;
    o.journalRatio = 1.0;
  });
  Player p = LoginAs(f, "fold-device");
  const auto profiles = f.dataDir / "profiles";
  const auto journalPath = profiles / JournalName(p.profileId);
  const uint64_t recordBytes = std::filesystem::file_size(profiles / (p.profileId + ".json"));

  // Batches go to the journal until it is larger than the record file.
  std::string lastJournal;
  int batches = 0;
  while (std::filesystem::exists(journalPath) || batches == 0) {
    ASSERT_LT(batches, 100);
    if (std::filesystem::exists(journalPath)) lastJournal = Written(ReadText(journalPath));
    ASSERT_EQ(Earn(f, p, {batches}), (std::vector<int32_t>{0}));
    ++batches;
  }
  EXPECT_GT(batches, 1);
  EXPECT_LE(lastJournal.size(), recordBytes);
  // The record file alone holds every batch now.
  auto folded = LnF::Server::ProfileStore::Parse(ReadText(profiles / (p.profileId + ".json")));
  EXPECT_EQ(folded->journalGeneration, 2);
  folded->journalGeneration = 0;
  EXPECT_EQ(LnF::Server::ProfileStore::Serialize(*folded), InMemory(f, p.profileId));

  // A folded journal whose removal did not last is not replayed twice, and goes.
  const std::string content = InMemory(f, p.profileId);
  Files crash = Snapshot(f);
  crash[JournalName(p.profileId)] = lastJournal;
  RestartAfterCrash(f, crash);
  EXPECT_EQ(f.StoredText(p.profileId), content);
  ASSERT_EQ(Earn(f, p, {1}), (std::vector<int32_t>{0}));
  const auto fresh = ProfileJournal::Parse(ReadText(journalPath), "j");
  EXPECT_EQ(fresh.generation, 2);
  EXPECT_EQ(fresh.entries.size(), 1u);
  EXPECT_EQ(f.StoredText(p.profileId), InMemory(f, p.profileId));

  // A shutdown folds what is in memory.
  const std::string last = InMemory(f, p.profileId);
  f.Restart();
  EXPECT_FALSE(std::filesystem::exists(journalPath));
  folded = LnF::Server::ProfileStore::Parse(ReadText(profiles / (p.profileId + ".json")));
  folded->journalGeneration = 0;
  EXPECT_EQ(LnF::Server::ProfileStore::Serialize(*folded), last);
}
