// Login over the wire: a new device gets a profile and a session, a known one
// keeps its profile, and every refusal leaves the stored data as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ServerTestSupport.h"
#include "engine/crypto/Digest.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/config/GameConfigSignature.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "server/RequestAuth.h"
#include "server/ServerIds.h"

using namespace Kestrix::BaseGame;
using namespace server_test;

namespace {

// Each entry joins a file's name with its whole content, so comparing two of these sets shows a
// file that was added, removed, renamed or rewritten. The directory iterator throws if the
// profiles directory does not exist, so take the set after a login has stored a profile.
std::set<std::string> ProfileFiles(const std::filesystem::path& dataDir) {
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dataDir / "profiles"))
    files.insert(e.path().filename().string() + "=" + ReadText(e.path()));
  return files;
}

// Serializes a default LoginRequest with the library the replies are read with, so the refusal
// cases can sign and send the exact text.
std::string LoginBody() {
  Nullable<std::string> body;
  SerializableDataLibrary::Instance()->SerializeToJsonStringAuto(std::make_shared<LoginRequest>(), body);
  return *body;
}

}  // namespace

TEST(ServerLoginTest, NewDeviceGetsAProfileAndASession) {
  ServerFixture f;
  auto client = f.Client();
  Login first = client.LoginAs("device-A");
  ASSERT_EQ(first.code, 0);
  ASSERT_NE(first.login, nullptr);
  // value_or turns a missing id into an empty text, so the check is made on a string and a null is
  // not dereferenced.
  EXPECT_TRUE(LnF::Server::ServerIds::IsGuid(first.login->ProfileId.value_or("")));
  EXPECT_TRUE(LnF::Server::ServerIds::IsGuid(first.login->SessionId.value_or("")));
  // An exact match is possible because the server's time follows the fixture's now, which stands
  // still until a test moves it.
  EXPECT_EQ(first.login->ServerTime, f.now);
  EXPECT_NE(first.login->SessionRandomSeed(), 0);
  ASSERT_NE(first.login->Preference, nullptr);
  EXPECT_EQ(first.login->Preference->TimeZone, "Asia/Shanghai");

  // The new player was set up by the game's factory from the server's configuration.
  ASSERT_NE(first.login->PlayerProfileDTO, nullptr);
  auto* wallet = first.login->PlayerProfileDTO->gameDataList->Find("Wallet");
  ASSERT_NE(wallet, nullptr);
  // 250 coins is the balance a new player starts with; the replay tests build their expected sums
  // on the same number.
  EXPECT_EQ(std::dynamic_pointer_cast<Wallet>(*wallet)->coins, 250);

  // The file is named by the server's id, whatever the device id says.
  EXPECT_TRUE(std::filesystem::exists(f.dataDir / "profiles" / (*first.login->ProfileId + ".json")));

  // The same device again: the same profile, a new session and seed.
  Login second = client.LoginAs("device-A");
  ASSERT_NE(second.login, nullptr);
  EXPECT_EQ(second.login->ProfileId, first.login->ProfileId);
  EXPECT_NE(second.login->SessionId, first.login->SessionId);
  EXPECT_EQ(second.login->LastGameVersion, "1.0.0 (1)");
  // The same device id on another platform is another player.
  Login other = client.LoginAs("device-A", 5);
  ASSERT_NE(other.login, nullptr);
  EXPECT_NE(other.login->ProfileId, first.login->ProfileId);

  // The replaced session is expired; the current one is open.
  auto stale = client.Send(*first.login->SessionId, {{Earn(1), f.now, 1}});
  ASSERT_NE(stale, nullptr);
  EXPECT_EQ(WireClient::Codes(*stale), (std::vector<int32_t>{0x6009}));
  // The new session begins its own count at 1, so the number already used on the stale session is
  // no duplicate here.
  auto current = client.Send(*second.login->SessionId, {{Earn(1), f.now, 1}});
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(WireClient::Codes(*current), (std::vector<int32_t>{0}));
}

TEST(ServerLoginTest, OnlyChangedConfigurationsAreSent) {
  ServerFixture f;
  auto client = f.Client();
  Login fresh = client.LoginAs("device-C");
  ASSERT_NE(fresh.login, nullptr);
  // This is a reference into the reply held by fresh, so fresh has to outlive the loops that read
  // it.
  const auto& sent = *fresh.login->ConfigResponseDTO->ConfigDTOList;
  EXPECT_EQ(fresh.login->ConfigResponseDTO->ConfigVersion, "7");
  std::shared_ptr<GameConfigDTO> rules;
  for (const auto& dto : sent)
    if (dto->Key == "TestRules") rules = dto;
  // rules stays null when no entry has the key, so this stops the test before the signature is
  // read.
  ASSERT_NE(rules, nullptr);
  // The signature is the HMAC-MD5 of the configuration's compact JSON under the shared key.
  EXPECT_EQ(rules->Signature, engine::crypto::HmacMd5Hex(Settings()->ConfigSignatureKey(), rules->GameConfig->ToJson()));

  // A client holding every signature gets nothing; a stale one gets just that configuration.
  std::vector<std::shared_ptr<GameConfigSignature>> hashes;
  // Builds what an up-to-date client reports: the key and signature of each configuration exactly
  // as received.
  for (const auto& dto : sent) {
    auto h = std::make_shared<GameConfigSignature>();
    h->Key = dto->Key;
    h->Signature = dto->Signature;
    hashes.push_back(h);
  }
  Login upToDate = client.LoginAs("device-C", 6, hashes);
  ASSERT_NE(upToDate.login, nullptr);
  // The list itself is still present and merely empty; a null list would break the dereference.
  EXPECT_TRUE(upToDate.login->ConfigResponseDTO->ConfigDTOList->empty());
  // The entries are shared pointers, so the change is made in place. The replacement has the 32
  // hex digits of an MD5 text, so it is refused for its value and not for its shape, while the
  // other signatures still match.
  for (auto& h : hashes)
    if (h->Key == "TestRules") h->Signature = std::string("0123456789abcdef0123456789abcdef");
  Login stale = client.LoginAs("device-C", 6, hashes);
  ASSERT_NE(stale.login, nullptr);
  // The size must be asserted first, because front() on an empty vector is undefined.
  ASSERT_EQ(stale.login->ConfigResponseDTO->ConfigDTOList->size(), 1u);
  EXPECT_EQ(stale.login->ConfigResponseDTO->ConfigDTOList->front()->Key, "TestRules");
}

TEST(ServerLoginTest, RefusalsKeepTheStoredData) {
  ServerFixture f;
  auto client = f.Client();
  // A profile has to be stored before the snapshot is taken; with nothing stored, the comparison
  // at the end could not show that an existing profile was overwritten.
  ASSERT_NE(client.LoginAs("device-B").login, nullptr);
  const auto before = ProfileFiles(f.dataDir);

  const std::string key = Settings()->DeviceIdKey();
  const std::string body = LoginBody();
  // Encodes hand-written token text, so the cases can contain forms that MakeLoginToken would not
  // produce. The parts are platform, device id and hash, joined by colons.
  auto token = [&](const std::string& text) { return engine::crypto::Base64Encode(text); };
  // One refused request: the code is the one expected for the whole reply, and the name identifies
  // the case in a failure message.
  struct Case {
    const char* name;
    std::string body;
    std::string signature;
    std::string token;
    int32_t code;
  };
  // A valid token for the stored device, so the cases that use it can fail only through their
  // signature or their body.
  const std::string good = LnF::Server::RequestAuth::MakeLoginToken(6, "device-B", key);
  // Each of these stops at the signature. The last case also lacks a token and still gets 0x1008,
  // not 0x100B, which fixes the order: signature first, token second.
  std::vector<Case> cases = {
      {"signature of another body", body, LnF::Server::RequestAuth::Sign(body + " ", client.salt), good, 0x1008},
      {"signature with another salt", body, LnF::Server::RequestAuth::Sign(body, "abcdefghijklmn"), good, 0x1008},
      {"no signature", body, "", good, 0x1008},
      {"unsigned and without token", body, "", "", 0x1008},
  };
  // Signed requests with bad tokens.
  auto sign = [&](const std::string& b) { return LnF::Server::RequestAuth::Sign(b, client.salt); };
  // The codes also fix the order of the token checks. The empty device id and the unknown platform
  // both carry a hash of the right length that does not belong to them, yet they answer 0x6005 and
  // 0x100A instead of the hash error 0x6013, so both are checked before the hash.
  std::vector<Case> signedCases = {
      {"token missing", body, sign(body), "", 0x100B},
      {"token not Base64", body, sign(body), "%%%", 0x100D},
      {"token without hash", body, sign(body), token("6:device-B"), 0x100D},
      {"platform not a number", body, sign(body), token("six:device-B:00"), 0x100D},
      {"empty device id", body, sign(body), token("6::" + std::string(64, '0')), 0x6005},
      {"platform the game lacks", body, sign(body), token("9:device-B:" + std::string(64, '0')), 0x100A},
      {"hash of another device", body, sign(body),
       token("6:device-B:" + engine::crypto::HmacSha256Hex(key, "device-X")), 0x6013},
      {"hash under another key", body, sign(body),
       LnF::Server::RequestAuth::MakeLoginToken(6, "device-B", "nottherightkey"), 0x6013},
      {"body not a login request", "{\"s_t\":\"HeartBeat\"}", sign("{\"s_t\":\"HeartBeat\"}"), good, 0x6014},
      {"body not JSON", "login please", sign("login please"), good, 0x6014},
  };
  for (const auto& list : {cases, signedCases}) {
    for (const Case& c : list) {
      // The session header is empty because a client has no session yet when it logs in.
      auto result = client.Post("/login2", c.body,
                                {{"s-sid", ""}, {"s-chn", "OrderPlayer"}, {"s-ltoken2", c.token}, {"s-sig", c.signature}});
      ASSERT_TRUE(result) << c.name;
      // A refusal is still an HTTP success; the reason travels in the reply's ErrorCode.
      EXPECT_EQ(result->status, 200) << c.name;
      auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
      ASSERT_NE(reply, nullptr) << c.name;
      EXPECT_EQ(reply->ErrorCode, c.code) << c.name;
      EXPECT_TRUE(reply->Data->Responses->empty()) << c.name;
    }
  }
  // Compared once after all the cases, so a change made by any of them shows here.
  EXPECT_EQ(ProfileFiles(f.dataDir), before);
}
