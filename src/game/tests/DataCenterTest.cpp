/*
 * Drives the player-data facade against scripted server answers and checks what its callers, the
 * alert and the posted requests get to see. A story-text read starts a task, Flush posts its
 * request, and an answer or a stop of the service ends it, with the record or with none. Texts
 * that arrive fill a cache that later reads use without asking again. The remaining tests cover
 * stored preference flags, episode and album lists, mini-game cards, server time and the
 * first-action event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FacadeTestSupport.h"
#include "engine/tests/TestSupport.h"
#include "game/responsedtos/LocalizedDetailCommand.h"
#include "game/responsedtos/StoryCommandDetailsDTO.h"
#include "game/shell/GameFirstActionEvent.h"
#include "game/shell/GameGlobalConfigManager.h"

namespace facade_test {
namespace {

using DetailCommandConfig = LnF::Game::SerializableData::DetailCommandConfig;
using LnF::Game::Config::CommandType;

// One line of a server answer. The text and the override name sit beside the command and not in
// it, so a record showing them proves that the facade copied them over. "Keeper" differs from the
// character name "Mara" to tell the two apart.
std::shared_ptr<LnF::ResponseDTOs::LocalizedDetailCommand> Line(int32_t id, const std::string& text) {
  auto localized = std::make_shared<LnF::ResponseDTOs::LocalizedDetailCommand>();
  localized->command = std::make_shared<DetailCommandConfig>();
  localized->command->commandId = id;
  localized->command->commandType = CommandType::DIALOGUE;
  localized->command->characterName = std::string("Mara");
  localized->storyText = text;
  localized->overrideName = std::string("Keeper");
  return localized;
}

// What the server answers to ReadCommandList: the texts of the episode it names.
Reply Details(int32_t episode, std::vector<std::shared_ptr<LnF::ResponseDTOs::LocalizedDetailCommand>> lines) {
  // The season is fixed at 1, but the episode is the caller's choice and need not fit the lines or
  // the request, which is how an answer for the wrong episode is made.
  auto dto = std::make_shared<LnF::ResponseDTOs::StoryCommandDetailsDTO>();
  dto->season = 1;
  dto->episode = episode;
  dto->commandLocConfigs = std::move(lines);
  return Reply{0, "", ResultText(dto)};
}

// A read can end without a record, so finished is kept apart from record: null with finished unset
// means still waiting, null with it set means there is none.
struct ReadResult {
  bool finished = false;
  std::shared_ptr<DetailCommandConfig> record;
};

// The callback shares ownership of the result, so it can run late without losing its target. On a
// task that has already ended it runs at once, which is how the cached reads below show as
// finished straight away.
std::shared_ptr<ReadResult> Watch(const std::shared_ptr<DataCenter::DetailCommandTask>& task) {
  auto result = std::make_shared<ReadResult>();
  task->OnFinish([result](DataCenter::DetailCommandTask& finished) {
    result->finished = true;
    result->record = finished.Value();
  });
  return result;
}

// Follows one read from the request to the cache, then shows that the other line of the same
// answer is served without the server.
TEST(DataCenterDetailTest, ReadFillsTheEpisodeCacheFromTheServer) {
  engine::test::LogCapture log;
  FacadeHarness h;
  auto read = Watch(h.Center().ReadDetailCommand(1, 1, 105));
  EXPECT_FALSE(read->finished) << "waits for the server";
  h.Flush();
  ASSERT_EQ(h.http->requests.size(), 1u);
  auto body = engine::json::JsonValue::Parse(h.http->requests[0].body);
  // Actions travel in a batch: the list "actions" holds wrappers, and the action itself is under
  // "action".
  const auto& action = body.Find("actions")->At(0).Find("action");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->Find("s_t")->AsString(), "ReadCommandList");
  EXPECT_EQ(action->Find("Season")->AsInt64(), 1);
  EXPECT_EQ(action->Find("Episode")->AsInt64(), 1);
  EXPECT_EQ(action->Find("CommandId")->AsInt64(), 105);
  // No language was passed to the read, so this is the one the facade fills in by itself.
  EXPECT_EQ(action->Find("lang")->AsString(), "en");

  // Command 105 was asked for, and the answer also brings 106, which the second read relies on.
  h.AnswerOpen({{"ReadCommandList", Details(1, {Line(105, "The lanterns went out."), Line(106, "There you are.")})}});
  ASSERT_TRUE(read->finished);
  ASSERT_NE(read->record, nullptr);
  EXPECT_EQ(read->record->storyText, std::string("The lanterns went out."));
  EXPECT_EQ(read->record->overridingName, std::string("Keeper"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ReadDetailCommand:105"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ReadCommandList:106"));
  EXPECT_TRUE(h.alert->codes.empty());

  // The rest of the answer is cached: no second request, and the language takes no part.
  auto again = Watch(h.Center().ReadDetailCommand(1, 1, 106, "fr"));
  EXPECT_TRUE(again->finished);
  ASSERT_NE(again->record, nullptr);
  EXPECT_EQ(again->record->storyText, std::string("There you are."));
  // The same record object as the read gave, not an equal copy, although "fr" was asked for: the
  // cache is looked up without the language.
  EXPECT_EQ(h.Center().GetDetailCommand(1, 1, 106, "fr"), again->record);
  h.Flush();
  EXPECT_EQ(h.http->requests.size(), 1u);

  // Online the cache alone answers: a command never read and another episode are none.
  EXPECT_EQ(h.Center().GetDetailCommand(1, 1, 108), nullptr);
  // Command 105 is cached for episode 1, so a lookup that left out the episode would wrongly find
  // it here.
  EXPECT_EQ(h.Center().GetDetailCommand(1, 2, 105), nullptr);
}

// The player stands in season 1, episode 1; each pair differs from that in one part only, so both
// parts have to be compared. The read ends at once, with no request and no alert.
TEST(DataCenterDetailTest, AnotherEpisodeThanThePlayersIsNoneAtOnce) {
  FacadeHarness h;
  for (auto [season, episode] : std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 1}}) {
    auto read = Watch(h.Center().ReadDetailCommand(season, episode, 205));
    EXPECT_TRUE(read->finished);
    EXPECT_EQ(read->record, nullptr);
  }
  h.Flush();
  EXPECT_TRUE(h.http->requests.empty());
  EXPECT_TRUE(h.alert->codes.empty());
}

// A text the server does not give ends the wait with the alert, whose button returns to the title.
TEST(DataCenterDetailTest, AReadWithoutTheTextAlertsAndReturnsToTheTitle) {
  // A refusal passes the server's own code on to the alert, while an answer that arrives but does
  // not hold the wanted text gives 0x160001.
  struct Case {
    const char* name;
    Reply reply;
    int32_t alert;
  };
  const Case cases[] = {
      {"the server refuses", Reply{0x150001, "refused"}, 0x150001},
      {"the answer names another episode", Details(2, {Line(105, "elsewhere")}), 0x160001},
      {"the answer lacks the command", Details(1, {Line(106, "not this one")}), 0x160001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so that cached texts, alert codes and the reload count start
    // afresh.
    FacadeHarness h;
    auto read = Watch(h.Center().ReadDetailCommand(1, 1, 105));
    h.Flush();
    h.AnswerOpen({{"ReadCommandList", c.reply}});
    ASSERT_TRUE(read->finished);
    EXPECT_EQ(read->record, nullptr);
    EXPECT_EQ(h.alert->codes, std::vector<int32_t>{c.alert});
    // The return to the title waits for the player: no reload while the alert is open, one after
    // its button.
    EXPECT_EQ(h.flow->reloads, 0);
    h.alert->PressAll();
    EXPECT_EQ(h.flow->reloads, 1);
  }
}

// Without this end a caller would wait forever for a text that never comes. The stop finishes the
// task with no record and shows the alert.
TEST(DataCenterDetailTest, ANeverAnsweredReadEndsWhenTheServiceStops) {
  FacadeHarness h;
  auto read = Watch(h.Center().ReadDetailCommand(1, 1, 105));
  h.Flush();
  ASSERT_EQ(h.http->requests.size(), 1u);
  // The worker gives up on the action (its time-out, a stop after an error): it ends dropped.
  h.remote->RemoteService()->Reset();
  h.Frames(2);
  ASSERT_TRUE(read->finished);
  EXPECT_EQ(read->record, nullptr);
  EXPECT_EQ(h.alert->codes, std::vector<int32_t>{0x2000C});
}

// A facade dropped at the return to the title stays quiet about its reads.
TEST(DataCenterDetailTest, ADroppedFacadeSaysNothingOfItsReads) {
  FacadeHarness g;
  // The read must still be open when the facade goes. The stop is the same as in the test above,
  // so the missing alert is due to the dropped facade alone, while the task still finishes for
  // whoever waits on it.
  auto late = Watch(g.Center().ReadDetailCommand(1, 1, 105));
  DataCenter::DeleteInstance();
  g.remote->RemoteService()->Reset();
  g.Frames(2);
  EXPECT_TRUE(late->finished);
  EXPECT_TRUE(g.alert->codes.empty());
}

// Offline, GetDetailCommand answers directly from the local story texts, with no read before it,
// and unlike the cache it does heed the language.
TEST(DataCenterDetailTest, OfflineTextsComeFromTheStoryTexts) {
  FacadeHarness h;
  h.remote->RemoteService()->SetOfflineMode(true);
  auto line = h.Center().GetDetailCommand(1, 1, 105, "en");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->storyText, std::string("The harbor lanterns went out one by one, and the fog came in behind them."));
  auto named = h.Center().GetDetailCommand(1, 2, 206, "en");
  ASSERT_NE(named, nullptr);
  EXPECT_TRUE(named->overridingName.has_value());
  // A name that is still the key would mean the text was not looked up; only that is excluded
  // here, not a particular name checked.
  EXPECT_NE(named->overridingName, std::string("OVERRIDENAME.S1E2.206"));
  auto choice = h.Center().GetDetailCommand(1, 1, 112, "en");
  ASSERT_NE(choice, nullptr);
  // A choice carries its options in texts, in their order, in place of a single story text.
  EXPECT_EQ(choice->texts, (std::vector<Nullable<std::string>>{std::string("I'll carry it out there myself."),
                                                              std::string("Tobin, come with me.")}));
  // A language the texts lack shows the keys.
  auto other = h.Center().GetDetailCommand(1, 1, 105, "xx");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->storyText, std::string("DIALOGUE.S1E1.105"));
  // A missing translation shows the key, but an unknown command has no record at all.
  EXPECT_EQ(h.Center().GetDetailCommand(1, 1, 9999, "en"), nullptr);
  // Nothing is asked of the server.
  EXPECT_TRUE(Watch(h.Center().ReadDetailCommand(1, 1, 106, "en"))->finished);
  h.Flush();
  EXPECT_TRUE(h.http->requests.empty());
}

// Reads ahead at a choice so that the next texts are there in time. Which commands are asked for
// depends on the branch structure, and nothing is asked where no branch follows.
TEST(DataCenterDetailTest, PreReadAsksForTheStartsOfTheFollowingBranches) {
  struct Case {
    const char* name;
    std::function<void(DataCenter&)> call;
    std::vector<int64_t> ids;
  };
  // Without a fork, command 112 leads to the starts of both its forks, 113 and 116. With fork 1
  // given, the choice is settled, and the read goes one branch further, to 118.
  const Case cases[] = {
      {"every fork of the choice's branch", [](DataCenter& c) { c.PreReadDetailCommand(1, 1, 112); }, {113, 116}},
      {"behind the chosen fork", [](DataCenter& c) { c.PreReadDetailCommand(1, 1, 112, 1); }, {118}},
      {"a branch without forks", [](DataCenter& c) { c.PreReadDetailCommand(1, 1, 120); }, {}},
      {"an unknown command", [](DataCenter& c) { c.PreReadDetailCommand(1, 1, 999); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeHarness h;
    c.call(h.Center());
    h.Flush();
    std::vector<int64_t> ids;
    // Collects the ids over all requests and their batches, so it does not matter how the actions
    // are grouped; their order does, as the lists are compared as they are.
    for (const auto& request : h.http->requests) {
      auto body = engine::json::JsonValue::Parse(request.body);
      for (const auto& item : body.Find("actions")->Items()) ids.push_back(item.Find("action")->Find("CommandId")->AsInt64());
    }
    EXPECT_EQ(ids, c.ids);
  }
}

// Keeps the addresses it is given instead of opening them, so the test can see what the rating
// button would have opened.
class RecordingPlatform : public Lanternfall::Data::IPlatformServices {
 public:
  void OpenURL(const std::string& url) override { urls.push_back(url); }
  std::string ServicesDeviceId() override { return "services-id"; }
  std::vector<std::string> urls;
};

// Both flags are changed through the actions that normally change them, then read back after a
// reload of the preferences.
TEST(DataCenterTest, PreferenceFlagsPersistAcrossRuns) {
  FacadeHarness h;
  EXPECT_TRUE(h.Center().IsNeedRating());
  EXPECT_FALSE(h.Center().IsNeedDailyRewardClaimedShow());
  h.Player().OnClaimDailyEnergy();
  EXPECT_TRUE(h.Center().IsNeedDailyRewardClaimedShow());

  auto platform = std::make_shared<RecordingPlatform>();
  Lanternfall::Data::FacadeServices::Current().platform = platform;
  auto config = std::make_shared<Lanternfall::GameGlobalConfig>();
  config->androidConfig->OverrideRatingURL = std::string("https://store.example/lanternfall");
  Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(config);
  h.Center().OpenRating();
  // The configuration sits in a shared instance, so it is taken out again before later tests could
  // see it.
  Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
  EXPECT_EQ(platform->urls, std::vector<std::string>{"https://store.example/lanternfall"});
  EXPECT_FALSE(h.Center().IsNeedRating());

  engine::PlayerPrefs::Reload();  // a new run reads the file
  EXPECT_FALSE(h.Center().IsNeedRating());
  EXPECT_TRUE(h.Center().IsNeedDailyRewardClaimedShow());
  // The default -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsNeedRating", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsNeedDailyRewardClaimedShow", -1), 1);
}

// Unlocked episodes are those up to the player's current one: {1} at episode 1, {1, 2} at episode
// 2. The changes made to the records show in the facade's next answer.
TEST(DataCenterTest, EpisodeAndAlbumLists) {
  FacadeHarness h;
  EXPECT_EQ(h.Center().GetEpisodeNumberList(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(h.Center().GetUnlockEpisodeNumberList(), std::vector<int32_t>{1});
  EXPECT_EQ(h.Center().GetCurEpisode()->id, std::string("S01E01"));
  h.Progression().currentEpisode = 2;
  EXPECT_EQ(h.Center().GetUnlockEpisodeNumberList(), (std::vector<int32_t>{1, 2}));
  // The configuration has no season 2, so the list has no value, which differs from an empty list,
  // and there is no current episode.
  h.Progression().currentSeason = 2;
  EXPECT_FALSE(h.Center().GetEpisodeNumberList().has_value());
  EXPECT_EQ(h.Center().GetCurEpisode(), nullptr);

  // The festival scene opens at three invited friends.
  auto album = h.Center().PlayerAlbum()->Writer();
  EXPECT_EQ(h.Center().GetAlbumSecretScenes()->size(), 2u);
  // One friend short of the three needed. The answer turns true at 3 and false again once the
  // scene is in the unlocked list, because nothing is left to unlock.
  album->inviteFriendsCount = 2;
  EXPECT_FALSE(h.Center().CanUnlockedSecretScene());
  album->inviteFriendsCount = 3;
  EXPECT_TRUE(h.Center().CanUnlockedSecretScene());
  album->unlockedSecretScene->push_back(std::string("ss_harbor_festival"));
  EXPECT_FALSE(h.Center().CanUnlockedSecretScene());
  EXPECT_EQ(h.Center().GetUnlockedSecretScenes()->size(), 1u);

  EXPECT_FALSE(album->beInvited);
  h.Center().OnInputReferralCodeCallBack();
  EXPECT_TRUE(album->beInvited);
}

// The cards are offered while the next reset is not in the future; the second half sets it one
// second ahead.
TEST(DataCenterTest, MiniGameCardsOnceTheResetCame) {
  FacadeHarness h;
  Nullable<std::vector<std::shared_ptr<LnF::Game::Config::MiniGameCard>>> cards;
  EXPECT_TRUE(h.Center().TryGetMiniGameCards(cards));
  ASSERT_TRUE(cards.has_value());
  EXPECT_EQ(cards->size(), 5u);
  h.Save().nextUpdateMiniGameEnergy = h.Center().ServerTime() + 1;
  EXPECT_FALSE(h.Center().TryGetMiniGameCards(cards));
  // The five cards of the first call are still in the variable, so this shows that a refused call
  // clears its output.
  EXPECT_FALSE(cards.has_value());
}

TEST(DataCenterTest, ServerTimeAndTheFirstAction) {
  FacadeHarness h;
  EXPECT_EQ(h.Center().ServerTime(), FacadeHarness::kLoginTime);
  // The half second is cut off: 90.5 seconds on the clock move the server time by 90.
  h.clock->Advance(90.5);
  EXPECT_EQ(h.Center().ServerTime(), FacadeHarness::kLoginTime + 90);

  int published = 0;
  Vantorel::Events::EventCenter::EventHandler<Lanternfall::GameFirstActionEvent> handler(
      [&](const void*, Lanternfall::GameFirstActionEvent&) { ++published; });
  // The handler sits in a shared event center and refers to a local counter, so it is unregistered
  // before the test ends.
  Vantorel::Events::EventCenter::Instance().Register(handler);
  h.Center().DoFirstAction();
  h.Center().DoFirstAction();
  // The second call publishes nothing, because the facade remembers that the first action is done.
  EXPECT_EQ(published, 1);
  EXPECT_TRUE(h.Center().IsFirstActionDone());
  // A new facade (the next loaded player) publishes again.
  DataCenter::DeleteInstance();
  // Asking for the center again makes a new facade without that memory, so the total becomes 1 + 1
  // = 2.
  h.Center().DoFirstAction();
  Vantorel::Events::EventCenter::Instance().Unregister(handler);
  EXPECT_EQ(published, 2);
}

}  // namespace
}  // namespace facade_test
