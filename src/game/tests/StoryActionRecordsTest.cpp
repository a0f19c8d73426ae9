// Wire forms and descriptors of the story actions, the reply to ReadCommandList
// and the registration of their handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "StoryWorld.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/replay/ActorActionHandleClassDeclaration.h"
#include "foundation/login/Cheat.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/replayactions/story/ReadCommandList.h"
#include "game/replayactions/story/SwitchEpisode.h"
#include "game/replayactions/story/UnlockedInvitedSecretScene.h"
#include "game/replayactions/items/UpdateCollection.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"
#include "game/responsedtos/StoryCommandDetailsDTO.h"

using namespace Kestrix::BaseGame;
using namespace LnF::ReplayActions;

namespace {

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns a string. After a failure the empty text also makes the caller's comparison fail.
std::string AutoText(const std::shared_ptr<SerializableDataBase>& record) {
  Nullable<std::string> text;
  EXPECT_TRUE(SerializableDataLibrary::Instance()->SerializeToJsonStringAuto(record, text));
  return text.value_or("");
}

}  // namespace

TEST(StoryActionRecordsTest, WrittenForms) {
  // The result is not used here; the call is made for the setup it performs before records are
  // written.
  story_test::PreHandlers();
  auto step = std::make_shared<UpdatePlayerProgression>();
  step->SeasonNumber = 1;
  step->EpisodeNumber = 2;
  step->lastChoice = 1;
  // Written under the name "currentCommandIndex", so the member name and the wire name differ.
  step->commandIndex = 16;
  // Only the background name is filled in. The expected text shows what becomes of the rest: the
  // lists are written as [] and the flag as false rather than left out.
  step->snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
  step->snapshot->backgroundName = std::string("bg_pier");
  auto claim = std::make_shared<UpdateCollection>();
  claim->SeasonNumber = 1;
  claim->EpisodeNumber = 1;
  claim->commandIndex = 2;
  claim->itemCollectionId = 7;
  claim->itemId = 1001;
  claim->itemAmount = 2;
  struct Case {
    const char* name;
    std::shared_ptr<SerializableDataBase> record;
    const char* text;
  } cases[] = {
      {"story step", step,
       R"({"s_t":"UpdatePlayerProgression","season_number":1,"episode_number":2,"lastChoice":1,)"
       R"("currentCommandIndex":16,"snapshot":{"backgroundName":"bg_pier","musicName":[],"characters":[],)"
       R"("affinityPerform":false},"protocol_version":"default"})"},
      {"switch", std::make_shared<SwitchEpisode>(1, 3),
       R"({"s_t":"SwitchEpisode","season":1,"episode":3,"protocol_version":"default"})"},
      {"claim", claim,
       R"({"s_t":"UpdateCollection","season_number":1,"episode_number":1,"currentCommandIndex":2,)"
       R"("itemCollectionId":7,"itemId":1001,"itemAmount":2,"protocol_version":"default"})"},
      {"invitations", std::make_shared<UnlockedInvitedSecretScene>(),
       R"({"s_t":"UnlockedInvitedSecretScene","protocol_version":"default"})"},
      {"line texts", std::make_shared<ReadCommandList>(1, 2, 205, std::string("en")),
       R"({"s_t":"ReadCommandList","Season":1,"Episode":2,"CommandId":205,"lang":"en","protocol_version":"default"})"},
  };
  // The whole text is compared, so member names, their order and the place of "s_t" first and
  // "protocol_version" last are all part of what is checked.
  for (const auto& c : cases) EXPECT_EQ(AutoText(c.record), c.text) << c.name;
}

TEST(StoryActionRecordsTest, Descriptors) {
  story_test::PreHandlers();
  ActionLibrary library(std::nullopt, {});
  struct Case {
    const char* name;
    std::type_index type;
    // Expected both in the action's descriptor and in the handler registry, so the two cannot
    // drift apart unnoticed.
    bool preHandler;
  } cases[] = {
      {"UpdatePlayerProgression", typeid(UpdatePlayerProgression), true},
      {"SwitchEpisode", typeid(SwitchEpisode), true},
      {"UpdateCollection", typeid(UpdateCollection), true},
      {"UnlockedInvitedSecretScene", typeid(UnlockedInvitedSecretScene), true},
      {"ReadCommandList", typeid(ReadCommandList), false},
  };
  for (const auto& c : cases) {
    auto attribute = library.GetActionAttributeByType(c.type);
    // Stops the test here, since the next lines read through the pointer.
    ASSERT_NE(attribute, nullptr) << c.name;
    EXPECT_EQ(attribute->Channel, ActionChannel::PlayerAsyncReplay) << c.name;
    EXPECT_EQ(attribute->HasPreHandler, c.preHandler) << c.name;
    // Pre-handlers exactly for the actions that have one.
    EXPECT_EQ(story_test::PreHandlers().GetDelegate(c.type, std::string("default")) != nullptr, c.preHandler) << c.name;
  }
}

// Production builds register no cheat handler at load (the server test checks
// the default build refuses Cheat); a test or a development server adds it.
TEST(StoryActionRecordsTest, CheatHandlerRegisteredOnceOnRequest) {
  LnF::ReplayActionHandlers::CheatActionHandler::Register();
  // The second call must add nothing. The loop below counts the declarations by full name and
  // would find 2 if it did.
  LnF::ReplayActionHandlers::CheatActionHandler::Register();
  size_t declared = 0;
  for (const auto& d : Kestrix::BaseGame::ActorActionHandleDeclarations::Classes())
    if (d->FullName == "LnF::ReplayActionHandlers::CheatActionHandler") ++declared;
  EXPECT_EQ(declared, 1u);
  // Counting declarations does not show that the handler can be reached, so it is also looked up
  // by action type and protocol.
  EXPECT_NE(story_test::PreHandlers().GetDelegate(typeid(Cheat), std::string("default")), nullptr);
}

TEST(StoryActionRecordsTest, ReadCommandListReply) {
  story_test::PreHandlers();
  const std::string text =
      R"({"season":1,"episode":2,"commandLocConfigs":[)"
      R"({"command":{"commandId":214,"commandType":"CHOICE","characterName":"Mara","targetNodes":[4,5]},)"
      R"("storyText":null,"overrideName":"The keeper","choiceTexts":["Stay","Go"]},)"
      R"({"command":{"commandId":213,"commandType":"DIALOGUE"},"storyText":"Listen.","overrideName":null,)"
      R"("choiceTexts":null}]})";
  // The type is given by the template argument, as the text carries no "s_t" member to tell it.
  auto reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<LnF::ResponseDTOs::StoryCommandDetailsDTO>(
      text);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->season, 1);
  EXPECT_EQ(reply->episode, 2);
  // Both the list and its size are asserted before entries are taken out by index.
  ASSERT_TRUE(reply->commandLocConfigs.has_value());
  ASSERT_EQ(reply->commandLocConfigs->size(), 2u);
  // One dereference opens the optional list and the other the entry's pointer. Entries keep the
  // order of the text, so 214 comes before 213 and is not sorted behind it.
  const auto& choice = *(*reply->commandLocConfigs)[0];
  ASSERT_NE(choice.command, nullptr);
  EXPECT_EQ(choice.command->commandId, 214);
  // The command type travels as its name, "CHOICE", and is read into the enum value.
  EXPECT_EQ(choice.command->commandType, LnF::Game::Config::CommandType::CHOICE);
  EXPECT_EQ(choice.command->characterName, std::string("Mara"));
  EXPECT_EQ(*choice.command->targetNodes, (std::vector<int32_t>{4, 5}));
  // A JSON null reads as none, not as empty text.
  EXPECT_FALSE(choice.storyText.has_value());
  EXPECT_EQ(choice.overrideName, std::string("The keeper"));
  EXPECT_EQ(*choice.choiceTexts, (std::vector<Nullable<std::string>>{"Stay", "Go"}));
  // The opposite of the first entry: here the story text is set and the choices are null, so both
  // members are seen with and without a value.
  const auto& line = *(*reply->commandLocConfigs)[1];
  EXPECT_EQ(line.storyText, std::string("Listen."));
  EXPECT_FALSE(line.choiceTexts.has_value());
}
