// The login request's exact text and the road from a canned login reply to a
// player world, as the client builds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "WorldTestModel.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/world/GameWorld.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/liveevent/LiveEventsResponseDTO.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/world/PlayerData.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/tracking/WakeClient.h"

using namespace Kestrix::BaseGame;
using world_test::ItemsRecord;
using world_test::Journal;
using world_test::JournalProxy;
using world_test::SaveRecord;

namespace {

// Binary mode keeps line ends as they are, which matters because the text is compared byte for
// byte. A file that cannot be opened gives an empty string, so the failure shows up in the
// caller's checks.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(LNF_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The signature may be none, which the request must be able to carry beside a real one.
std::shared_ptr<GameConfigSignature> Signature(const char* key, Nullable<std::string> signature) {
  auto s = std::make_shared<GameConfigSignature>();
  s->Key = key;
  s->Signature = std::move(signature);
  return s;
}

}  // namespace

TEST(LoginTest, RequestAutoFormIsExact) {
  auto lib = SerializableDataLibrary::CreateInsance();
  auto request = std::make_shared<LoginRequest>();
  request->DeviceModel = "Pixel 7";
  request->DeviceFamily = "Google";
  request->SystemName = "Android";
  request->SystemVersion = "Android OS 14 / API-34";
  request->GameLanguage = "English";
  request->AcqMarketingId = "organic";
  request->TimeZone = "Europe/Berlin";
  request->ClientVersion = "1.4.2 (142)";
  request->PatchVersion = "patch-20190301";
  // One configuration has a signature and one has none, and the event hashes below pair a real
  // value with an empty one, so the fixture pins down how each of these is written.
  request->ConfigHashes = std::vector{Signature("Album", std::string("9e107d9d372bb6826bd81d3542a419d6")),
                                      Signature("Bonus", std::nullopt)};
  request->LiveEventConfigHashes = OrderedMap<std::string, Nullable<std::string>>{
      {"quest", std::string("e4d909c290d0fb1ca068ffaddf22cbd0")}, {"race", std::string()}};
  request->LiveEventVersion = 12;
  request->ConversionData = R"({"af_status":"Organic"})";
  request->ABGroupName = "control";
  request->ABGroupId = 2;

  Nullable<std::string> text;
  // The call reports success by its return value and hands the text back through the second
  // argument, which the later call overwrites.
  ASSERT_TRUE(lib->SerializeToJsonStringAuto(request, text));
  EXPECT_EQ(*text, ReadFixture("login_request.json"));

  // A fresh request: texts null, lists and maps left out.
  ASSERT_TRUE(lib->SerializeToJsonStringAuto(std::make_shared<LoginRequest>(), text));
  EXPECT_EQ(*text,
            R"({"s_t":"LoginRequest","device_model":null,"device_family":null,"system_name":null,)"
            R"("system_version":null,"game_language":null,"country":null,"acq_marketing_id":null,"time_zone":null,)"
            R"("client_version":null,"patch_version":null,"live_event_version":0,"f_data":null,"c_data":null,)"
            R"("abgroup_name":null,"abgroup_id":0})");
}

TEST(LoginTest, CannedReplyBecomesAPlayerWorld) {
  auto lib = SerializableDataLibrary::CreateInsance();
  auto journal = std::make_shared<Journal>();
  // The factory is shared by the whole process. It must be in place before a PlayerData is built
  // and is taken out at the end, so that other tests do not get these journalling proxies.
  PlayerDataFactory::SetInstance(std::make_shared<world_test::TestFactory>(journal));

  // The client reads replies leniently.
  JsonSerializeOptions lenient;
  lenient.ignoreMissedClass = true;
  lenient.ignoreUndefinedEnumType = true;
  auto reply = lib->SerializeFromJsonString<RunActionResponseDTO>(ReadFixture("login_reply.json"), &lenient);
  ASSERT_NE(reply, nullptr);
  ASSERT_TRUE(reply->Data && reply->Data->Responses && !reply->Data->Responses->empty());
  // The action reply holds each result as a base pointer; the cast succeeds only if the reader
  // built the concrete login class from the type named in the text.
  auto login = std::dynamic_pointer_cast<LoginResponseDTO>(reply->Data->Responses->front()->Result);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->ProfileId, "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
  EXPECT_EQ(login->SessionId, "9b2f0c4e-0d7a-4a55-8a4e-2f8f3f0a1c11");
  EXPECT_EQ(login->ServerTime, 1546400000);
  ASSERT_NE(login->ChangeProfileNameInfo, nullptr);
  EXPECT_TRUE(login->ChangeProfileNameInfo->IsAutoSet);

  // "random_seed" is 0x0123456789ABCDEF: the generator runs from its low 32 bits,
  // which the C library's rand_r reproduces.
  EXPECT_EQ(login->RandomSeed, 0x0123456789ABCDEFLL);
  // The starting seed of 1 is a placeholder that SetSeed replaces before the first draw.
  auto random = std::make_shared<GLibcRandR>(1);
  random->SetSeed(login->SessionRandomSeed());
  // These are the low 32 bits of the 64-bit seed. rand_r updates the variable on each call, so
  // both generators advance in step through the five draws.
  unsigned state = 0x89ABCDEFu;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(random->Next(), rand_r(&state)) << "draw " << i;

  // The one updated configuration replaces the collection's own.
  auto configs = std::make_shared<GameConfigCollection>();
  // The pointer to the shipped configuration is kept so that the check after loading can tell a
  // replaced object from an edited one.
  auto shipped = configs->GetConfig("Alpha");
  ASSERT_NE(login->ConfigResponseDTO, nullptr);
  configs->LoadFromDTOList(login->ConfigResponseDTO->ConfigDTOList, false);
  EXPECT_NE(configs->GetConfig("Alpha"), shipped);
  // The comparison is on exact text, so the order of the keys counts as well as their values.
  EXPECT_EQ(configs->GetConfig("Alpha")->ToJson(),
            R"({"ratio":1.5,"limits":{"daily":3},"tiers":[{"id":"gold","level":3}],"count":7,"config_key":"Alpha"})");
  EXPECT_EQ(login->ConfigResponseDTO->ConfigVersion, "42");

  ASSERT_NE(login->LiveEventsDTO, nullptr);
  auto events = std::make_shared<LiveEventCollection>(login->LiveEventsDTO->Events);
  ASSERT_NE(login->Preference, nullptr);

  // Built in the client's order: player data, saver and observer, world, then the load.
  auto player = std::make_shared<PlayerData>(configs);
  auto saver = std::make_shared<world_test::JournalSaver>(journal);
  player->SetDataSaver(saver);
  player->SetDataObserver(std::make_shared<world_test::JournalObserver>(journal));
  // The world gets the same configuration, player and event objects that the test holds, which the
  // pointer comparisons on the context below rely on.
  auto world = std::make_shared<GameWorld>(configs, player, events, login->Preference);
  // Loading comes after the saver and observer are attached, since the journal expects the
  // observer's OnPostLoad as its last entry.
  player->LoadFromPlayerProfileDTO(*login->ProfileId, login->PlayerProfileDTO);

  // Records are assigned in the reply's order, "Clan" has no proxy; post-load in
  // the factory's order; no migration at login.
  EXPECT_EQ(*journal, (Journal{"Assign:Wallet", "Assign:Save", "Assign:Items", "Assign:Progress", "Assign:Album",
                               "PostLoad:Save", "PostLoad:Progress", "PostLoad:Album", "PostLoad:Items",
                               "PostLoad:Wallet", "OnPostLoad"}));
  auto save = player->GetDataProxy<JournalProxy<SaveRecord>>("Save");
  EXPECT_EQ(save->record->energy, 12);
  EXPECT_EQ(save->record->name, "Ada");
  EXPECT_EQ(save->GameConfigCollection, configs);
  // The Wallet proxy uses the same record class as Save, so the name passed to the lookup is what
  // tells the two apart.
  EXPECT_EQ(player->GetDataProxy<JournalProxy<SaveRecord>>("Wallet")->record->energy, 30);
  EXPECT_EQ(*player->GetDataProxy<JournalProxy<ItemsRecord>>("Items")->record->items->Find("ticket"), 5);
  EXPECT_EQ(player->ProfileId(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");

  HandlerContext context(*login->ProfileId, world, login->ServerTime, random, std::make_shared<WakeClient>());
  EXPECT_EQ(context.PlayerData(), player);
  EXPECT_EQ(context.GameConfigCollection(), configs);
  EXPECT_EQ(world->LiveEventData()->GetEventWithType(std::string("quest"))->EventId(), "spring-1");
  EXPECT_EQ(world->PlayerPreference()->Tag, "spring");

  // Saving hands every proxy's record over once, in the factory's order.
  journal->clear();
  // Save is called on the Album proxy alone, yet all five records reach the saver, because a
  // proxy's save covers the whole player.
  context.PlayerData()->GetDataProxy<DataProxy>("Album")->Save();
  EXPECT_EQ(*journal, (Journal{"Saver:Save", "Saver:Progress", "Saver:Album", "Saver:Items", "Saver:Wallet"}));
  // The saver receives the proxy's own record object and not a copy, as the equal pointers show.
  EXPECT_EQ(saver->saved.front(), save->record);

  // The same records loaded as local saves do migrate.
  PlayerData offline(configs);
  journal->clear();
  // The records come from the first player's profile and go into a second PlayerData that shares
  // its configurations. Load is the road for local saves, unlike the profile load used at login.
  offline.Load(*player->SaveToPlayerProfileDTO()->gameDataList, *login->ProfileId, random, nullptr);
  size_t migrations = 0;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test, and
  // each match adds one. Five proxies give five migrations.
  for (const std::string& e : *journal) migrations += e.rfind("Migrate:", 0) == 0;
  EXPECT_EQ(migrations, 5u);
  // Clears the shared factory set at the start of the test.
  PlayerDataFactory::SetInstance(nullptr);
}
