// Replay of channel 1: items run in sequence order through the registered
// handlers with the item's time and the session's generator; duplicates, gaps,
// failures and refused batches leave the stored data as the client expects.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "ServerTestSupport.h"
#include "foundation/login/HeartBeat.h"
#include "server/RequestAuth.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;
using namespace server_test;

namespace {

// The C library's rand_r is what the session generator reproduces.
struct Draws {
  // The cast keeps only the low bits that fit an unsigned: with 32 bits, a seed of 0x100000005
  // starts the generator at 5.
  explicit Draws(int64_t seed) : state(static_cast<unsigned>(seed)) {}
  // Gives 0 to 99. rand_r advances state in place, so after the same number of draws state can be
  // compared with the session's stored randomState.
  int32_t Next() { return rand_r(&state) % 100; }
  unsigned state;
};

// What the tests keep from a login. A default one has empty ids and seed 0, which is also what a
// failed login returns.
struct Session {
  std::string profileId;
  std::string sessionId;
  int64_t seed = 0;
};

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one; the early return then avoids reading a null login.
Session LoginAs(WireClient& client, const std::string& device) {
  Login login = client.LoginAs(device);
  EXPECT_NE(login.login, nullptr);
  if (!login.login) return {};
  return {*login.login->ProfileId, *login.login->SessionId, login.login->RandomSeed};
}

}  // namespace

TEST(ServerReplayTest, ItemsRunInOrderWithTheirTimesAndTheSessionGenerator) {
  ServerFixture f;
  auto client = f.Client();
  Session s = LoginAs(client, "replay-device");
  Draws draws(s.seed);
  int64_t expected = 250;
  std::vector<int32_t> drawn;

  // The second and third items lie one and two seconds ahead of the server's clock, which is still
  // accepted.
  auto first = client.Send(s.sessionId, {{Earn(5), f.now, 1}, {Earn(6), f.now + 1, 2}, {Earn(7), f.now + 2, 3}});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(WireClient::Codes(*first), (std::vector<int32_t>{0, 0, 0}));
  // Each Earn adds its amount plus one draw. If the draws were 10, 20 and 30, the wallet would go
  // from 250 to 265, 291 and 328.
  for (int amount : {5, 6, 7}) {
    drawn.push_back(draws.Next());
    expected += amount + drawn.back();
  }
  // After the step of 60 seconds, the item dated 30 seconds back is still later than the three
  // items of the first batch.
  f.now += 60;
  auto second = client.Send(s.sessionId, {{Earn(1), f.now - 30, 4}, {Earn(2), f.now, 5}});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(WireClient::Codes(*second), (std::vector<int32_t>{0, 0}));
  // The same Draws object goes on, because the session's generator continues across batches and is
  // not seeded again.
  for (int amount : {1, 2}) {
    drawn.push_back(draws.Next());
    expected += amount + drawn.back();
  }

  auto wallet = f.StoredWallet(s.profileId);
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->coins, expected);
  EXPECT_EQ(*wallet->draws, drawn);
  // The wallet keeps the time of the last item, not the time at which the batch arrived.
  EXPECT_EQ(wallet->lastTime, f.now);
  auto profile = f.server->Service().Profile(s.profileId);
  EXPECT_EQ(profile->session->lastSequenceId, 5);
  // Equal states prove that the server drew exactly five times; one extra or missing draw would
  // leave another state even if the coins agreed.
  EXPECT_EQ(profile->session->randomState, static_cast<int64_t>(draws.state));
}

TEST(ServerReplayTest, DuplicatesAreIgnoredAndGapsWait) {
  ServerFixture f;
  auto client = f.Client();
  Session s = LoginAs(client, "order-device");
  // The codes stand in the order of the sequences, one for each item sent.
  struct Step {
    const char* name;
    std::vector<int64_t> sequences;
    std::vector<int32_t> codes;
  };
  // Traced by the last applied number: 1 and 2 run, then only 3 is new. 5 cannot follow 3, and 6
  // waits with it. Sending 4, 5 and 6 closes the gap, after which 6 is a duplicate. A waiting item
  // is not kept by the server, so the client sends it again.
  const std::vector<Step> steps = {
      {"first two", {1, 2}, {0, 0}},
      {"resent after a lost answer, with one more", {1, 2, 3}, {0x600D, 0x600D, 0}},
      {"a gap waits for the missing one", {5}, {0x6017}},
      {"later items of a batch wait behind a gap", {5, 6}, {0x6017, 0x6017}},
      {"the missing one, then the rest", {4, 5, 6}, {0, 0, 0}},
      {"a duplicate after the rest", {6}, {0x600D}},
  };
  for (const Step& step : steps) {
    std::vector<Item> items;
    for (int64_t seq : step.sequences) items.push_back({Earn(10), f.now, seq});
    auto reply = client.Send(s.sessionId, items);
    ASSERT_NE(reply, nullptr) << step.name;
    EXPECT_EQ(WireClient::Codes(*reply), step.codes) << step.name;
  }
  // Six actions, each applied once, in order.
  Draws draws(s.seed);
  int64_t expected = 250;
  // A duplicate that ran again, or a waiting item that drew a number, would shift every later draw
  // and change this sum.
  for (int i = 0; i < 6; ++i) expected += 10 + draws.Next();
  auto wallet = f.StoredWallet(s.profileId);
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->draws->size(), 6u);
  EXPECT_EQ(wallet->coins, expected);
}

TEST(ServerReplayTest, AFailedActionKeepsTheDataBeforeItAndStopsTheSession) {
  ServerFixture f;
  auto client = f.Client();
  Session s = LoginAs(client, "failing-device");
  auto breaking = std::make_shared<BreakWallet>();
  auto reply = client.Send(s.sessionId, {{Earn(5), f.now, 1}, {breaking, f.now, 2}, {Earn(5), f.now, 3}});
  ASSERT_NE(reply, nullptr);
  // The first item stays applied, the second reports its own failure, and the third is not run
  // because the second never completed.
  EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0, 0x100002, 0x6017}));
  EXPECT_EQ(reply->Data->Responses->at(1)->ErrorMessage, "Lack of Energy to get next dialogue");

  // The handler spent the coins and drew a number before it refused; neither is kept.
  Draws draws(s.seed);
  // Only the first item's draw counts. draws has advanced once here, and the stored generator
  // state below must match it.
  int64_t afterFirst = 250 + 5 + draws.Next();
  auto wallet = f.StoredWallet(s.profileId);
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->coins, afterFirst);
  auto profile = f.server->Service().Profile(s.profileId);
  EXPECT_EQ(profile->session->lastSequenceId, 1);
  EXPECT_EQ(profile->session->randomState, static_cast<int64_t>(draws.state));

  // The session replays nothing more, also the same items sent again.
  auto again = client.Send(s.sessionId, {{breaking, f.now, 2}, {Earn(5), f.now, 3}});
  ASSERT_NE(again, nullptr);
  // Item 2 would be the next in order, but it answers 0x6017 and not its earlier failure code, so
  // the handler was not run again.
  EXPECT_EQ(WireClient::Codes(*again), (std::vector<int32_t>{0x6017, 0x6017}));
  EXPECT_EQ(f.StoredWallet(s.profileId)->coins, afterFirst);

  // The next login starts over from the stored data.
  Session next = LoginAs(client, "failing-device");
  auto resumed = client.Send(next.sessionId, {{Earn(5), f.now, 1}});
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(WireClient::Codes(*resumed), (std::vector<int32_t>{0}));
  // The new session has its own seed and starts again at sequence 1, while the coins carry on from
  // the stored balance.
  EXPECT_EQ(f.StoredWallet(s.profileId)->coins, afterFirst + 5 + Draws(next.seed).Next());
}

TEST(ServerReplayTest, RefusedBatchesChangeNothing) {
  ServerFixture f;
  auto client = f.Client();
  Session s = LoginAs(client, "refused-device");
  // Applying item 1 makes 2 the next number, so the batches below are in order and can only be
  // refused for the reason their case names.
  ASSERT_NE(client.Send(s.sessionId, {{Earn(1), f.now, 1}}), nullptr);
  const std::string before = f.StoredText(s.profileId);

  auto signedBody = [&](const std::string& body) { return LnF::Server::RequestAuth::Sign(body, client.salt); };
  // A valid batch of two items, reused with different headers; that is why most of the item-level
  // refusals list two codes.
  const std::string good = client.BatchBody(s.sessionId, {{Earn(1), f.now, 2}, {Earn(1), f.now, 3}});
  // It has the form of a session id but belongs to no login.
  const std::string stranger = "00000000-0000-4000-8000-000000000000";
  const std::string unknownSession = client.BatchBody(stranger, {{Earn(1), f.now, 2}, {Earn(1), f.now, 3}});
  // Written by hand because it names an action class that does not exist. It holds a single item,
  // so one code comes back.
  const std::string unknownClass =
      R"({"actions":[{"action":{"s_t":"NoSuchAction"},"time":)" + std::to_string(f.now) + R"(,"sequence_id":2}],"session_id":")" +
      s.sessionId + "\"}";
  struct Case {
    const char* name;
    std::string body;
    httplib::Headers headers;
    std::vector<int32_t> codes;
    int32_t error = 0;  // the answer's own code, for a body the server does not read
  };
  // A signature failure refuses the whole answer and lists no items, while the other cases leave
  // the answer's own code at 0 and give one code to each item. A body whose session differs from
  // the header gets 0x600B although the header's session is unknown too, so the mismatch is
  // checked before the session is looked up.
  const std::vector<Case> cases = {
      {"bad signature", good, {{"s-sid", s.sessionId}, {"s-chn", "OrderPlayer"}, {"s-sig", signedBody(good + "x")}}, {}, 0x1008},
      {"no signature", good, {{"s-sid", s.sessionId}, {"s-chn", "OrderPlayer"}}, {}, 0x1008},
      {"unknown session", unknownSession, {{"s-sid", stranger}, {"s-chn", "OrderPlayer"}, {"s-sig", signedBody(unknownSession)}}, {0x6008, 0x6008}},
      {"body of another session", good, {{"s-sid", stranger}, {"s-chn", "OrderPlayer"}, {"s-sig", signedBody(good)}}, {0x600B, 0x600B}},
      {"no session", good, {{"s-sid", ""}, {"s-chn", "OrderPlayer"}, {"s-sig", signedBody(good)}}, {0x600E, 0x600E}},
      {"no channel", good, {{"s-sid", s.sessionId}, {"s-sig", signedBody(good)}}, {0x6015, 0x6015}},
      {"unknown channel", good, {{"s-sid", s.sessionId}, {"s-chn", "Max"}, {"s-sig", signedBody(good)}}, {0x6015, 0x6015}},
      {"replay action on the player channel", good, {{"s-sid", s.sessionId}, {"s-chn", "Player"}, {"s-sig", signedBody(good)}}, {0x6016, 0x6016}},
      {"unknown action class", unknownClass, {{"s-sid", s.sessionId}, {"s-chn", "OrderPlayer"}, {"s-sig", signedBody(unknownClass)}}, {0x6018}},
  };
  for (const Case& c : cases) {
    auto result = client.Post("/action", c.body, c.headers);
    ASSERT_TRUE(result) << c.name;
    auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
    ASSERT_NE(reply, nullptr) << c.name;
    EXPECT_EQ(reply->ErrorCode, c.error) << c.name;
    EXPECT_EQ(WireClient::Codes(*reply), c.codes) << c.name;
    // Checked after each case, so a failure names the request that changed the data.
    EXPECT_EQ(f.StoredText(s.profileId), before) << c.name;
  }

  // Times the client cannot have: before the session began, or far beyond the server's clock.
  for (int64_t time : {f.now - 1, f.now + 301}) {
    // Login happened at f.now, so one second earlier lies before the session. The second item has
    // a valid time, but it waits because item 2 did not run.
    auto reply = client.Send(s.sessionId, {{Earn(1), time, 2}, {Earn(1), f.now, 3}});
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0x1001A, 0x6017})) << time;
  }
  // A body that is no batch cannot be answered item by item.
  auto garbage = client.Post("/action", "not json", {{"s-sid", s.sessionId}, {"s-chn", "OrderPlayer"}, {"s-sig", signedBody("not json")}});
  ASSERT_TRUE(garbage);
  auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(garbage->body);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->ErrorCode, 0x1005);
  EXPECT_EQ(f.StoredText(s.profileId), before);

  // After all that, the next item is still the second.
  auto next = client.Send(s.sessionId, {{Earn(1), f.now, 2}});
  ASSERT_NE(next, nullptr);
  // A refused time, unlike a failed action, does not stop the session: item 2 is accepted once its
  // time is right.
  EXPECT_EQ(WireClient::Codes(*next), (std::vector<int32_t>{0}));
}

TEST(ServerReplayTest, ARestartedServerKeepsItsPlayersAndSessions) {
  ServerFixture f;
  Session s;
  {
    // The block ends this client before the restart; a new one is made for the restarted server.
    auto client = f.Client();
    s = LoginAs(client, "restart-device");
    ASSERT_NE(client.Send(s.sessionId, {{Earn(3), f.now, 1}, {Earn(4), f.now, 2}}), nullptr);
  }
  f.Restart();
  auto client = f.Client();
  // Item 2 was already applied before the restart, so it must be a duplicate, and 3 must be the
  // next number. Both depend on the stored sequence number.
  auto reply = client.Send(s.sessionId, {{Earn(2), f.now, 2}, {Earn(5), f.now, 3}});
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0x600D, 0}));
  Draws draws(s.seed);
  int64_t expected = 250;
  // Three draws from the original seed: the third was made after the restart, so the sum matches
  // only if the generator state was stored as well.
  for (int amount : {3, 4, 5}) expected += amount + draws.Next();
  EXPECT_EQ(f.StoredWallet(s.profileId)->coins, expected);

  Login again = client.LoginAs("restart-device");
  ASSERT_NE(again.login, nullptr);
  EXPECT_EQ(again.login->ProfileId, s.profileId);
  auto* wallet = again.login->PlayerProfileDTO->gameDataList->Find("Wallet");
  ASSERT_NE(wallet, nullptr);
  // The login reply must carry the replayed balance, including the item applied after the restart.
  EXPECT_EQ(std::dynamic_pointer_cast<Wallet>(*wallet)->coins, expected);
}

TEST(ServerReplayTest, PlayersReplayAtTheSameTimeWithoutMixingTheirData) {
  ServerFixture f;
  constexpr int kPlayers = 8, kBatches = 15;
  // Sized before the threads start, so each one writes only its own element and the vector never
  // reallocates under them.
  std::vector<Session> sessions(kPlayers);
  std::vector<std::thread> players;
  // The threads only count failures here, and the test checks the total once they have all
  // finished.
  std::atomic<int> refused{0};
  for (int p = 0; p < kPlayers; ++p)
    players.emplace_back([&, p] {
      auto client = f.Client();
      sessions[p] = LoginAs(client, "together-" + std::to_string(p));
      for (int b = 0; b < kBatches; ++b) {
        // Batch b carries the numbers 2b+1 and 2b+2: 1 and 2 in the first batch, 29 and 30 in the
        // last. The amount differs for each player, so coins credited to the wrong one change the
        // sums.
        auto reply = client.Send(sessions[p].sessionId, {{Earn(p + 1), f.now, 2 * b + 1}, {Earn(p + 1), f.now, 2 * b + 2}});
        if (!reply || WireClient::Codes(*reply) != std::vector<int32_t>{0, 0}) ++refused;
      }
    });
  // The sessions may be read only after the join, since the threads are still writing them before
  // that.
  for (auto& t : players) t.join();
  EXPECT_EQ(refused.load(), 0);
  for (int p = 0; p < kPlayers; ++p) {
    Draws draws(sessions[p].seed);
    int64_t expected = 250;
    // Thirty actions for each player, drawn from that player's own seed; a generator shared
    // between sessions would not reproduce this sum.
    for (int i = 0; i < 2 * kBatches; ++i) expected += p + 1 + draws.Next();
    auto wallet = f.StoredWallet(sessions[p].profileId);
    ASSERT_NE(wallet, nullptr) << p;
    EXPECT_EQ(wallet->coins, expected) << p;
    // The files hold the same, each journal replayed: what a restart reads.
    auto stored = f.server->Service().Store().ReadStored(sessions[p].profileId);
    auto* file = stored->gameData->gameDataList->Find("Wallet");
    ASSERT_NE(file, nullptr) << p;
    EXPECT_EQ(std::dynamic_pointer_cast<Wallet>(*file)->coins, expected) << p;
    // The stored session must have reached number 30, or a restarted server would take items again
    // that the wallet already contains.
    EXPECT_EQ(stored->session->lastSequenceId, 2 * kBatches) << p;
  }
}
