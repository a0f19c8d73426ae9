// Game trackers against the local game server over loopback, and the client's
// receiver of the rules' tracking waves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"
#include "engine/tests/TestSupport.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/tracking/SerializableTrackerAttribute.h"
#include "foundation/tracking/SerializableTrackerFieldAttribute.h"
#include "foundation/tracking/WakeClient.h"
#include "game/tests/LoopbackGameSession.h"
#include "platform/analytics/ClientTrackManager.h"
#include "platform/analytics/ClientTrackerAttribute.h"
#include "platform/analytics/ClientTrackerExtensions.h"
#include "platform/analytics/ClientWaveGenerator.h"
#include "platform/analytics/trackers/FirstLoginTrackerContent.h"
#include "platform/analytics/trackers/GameStartTrackerContent.h"
#include "platform/analytics/trackers/IAPFailTrackerContent.h"
#include "platform/analytics/trackers/MiniGameTrackerContent.h"
#include "platform/purchase/MiniGamePlatformServices.h"
#include "ui/minigame/MiniGameServices.h"
#include "platform/analytics/trackers/SharePostTrackerContent.h"
#include "platform/social/share/AlbumSharePlatformServices.h"
#include "ui/album/IAlbumShareServices.h"

namespace trackers_test {
// A content class whose author forgot its tracker name.
struct UnnamedTrackerContent : Kestrix::BaseGame::SerializableTrackerContent {
  int32_t step = 0;
};
// A content class that takes its tracker name from its base class.
struct RetriedGameStartContent : Lanternfall::Platform::GameStartTrackerContent {
  int32_t attempt = 0;
};
}  // namespace trackers_test

// Registered with a record name and a field, so it can be written as JSON, but without the client
// tracker attribute that supplies the name to send under. Those are two separate things, and the
// test of the missing name relies on it.
KX_RECORD(trackers_test::UnnamedTrackerContent) {
  c.Base<Kestrix::BaseGame::SerializableTrackerContent>();
  c.Attribute(Kestrix::BaseGame::SerializableTrackerAttribute("UnnamedTrackerContent"));
  KX_FIELD_ATTR(Kestrix::BaseGame::SerializableTrackerFieldAttribute("step"), step);
}
// Names its base but adds no client tracker attribute of its own, so the lookup has to go on to
// GameStartTrackerContent. The record name is its own, and that is what appears as s_t.
KX_RECORD(trackers_test::RetriedGameStartContent) {
  c.Base<Lanternfall::Platform::GameStartTrackerContent>();
  c.Attribute(Kestrix::BaseGame::SerializableTrackerAttribute("RetriedGameStartContent"));
  // The attribute's text is the key in the JSON; the second argument is the member it is read
  // from.
  KX_FIELD_ATTR(Kestrix::BaseGame::SerializableTrackerFieldAttribute("attempt"), attempt);
}

namespace {

using namespace Lanternfall::Platform;
using engine::LogLevel;
using engine::json::JsonValue;
using Kestrix::BaseGame::ActionChannel;
using Kestrix::BaseGame::SerializableTrackerContent;

// Reads the server's side, not the client's queue: the JSON text of each tracker that got through,
// in the order the server holds them.
std::vector<std::string> Arrived(facade_test::GameSession& s) {
  std::vector<std::string> texts;
  for (const auto& tracker : s.server->Service().Trackers()) texts.push_back(tracker.tracker);
  return texts;
}

// Logs in to a local server and hands the session's remote service to the static
// ClientTrackManager, through which ClientTrackerExtensions::Send reaches its worker. Tests send
// on the client and compare what the server holds afterwards.
class TrackersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<facade_test::GameSession>();
    session->Login();
    // A fatal assertion inside Login() leaves only Login(), so it has to be checked here to stop
    // the set-up.
    ASSERT_FALSE(HasFatalFailure());
    ClientTrackManager::Initialize(session->remote->RemoteService());
  }
  void TearDown() override {
    // The manager is static and outlives the fixture; cleared first, it has no worker left when
    // the session goes.
    ClientTrackManager::Initialize(nullptr);
    session.reset();
  }
  // Steps until the server holds this many trackers (and a little longer, to see no more come).
  std::vector<std::string> ArrivedAfterwards(size_t count) {
    // Waits for at least the count, not exactly it, and for an idle session. Surplus trackers thus
    // end up in the returned list, where the callers' exact size checks catch them.
    EXPECT_TRUE(session->FramesUntil([&] { return Arrived(*session).size() >= count && session->Idle(); }))
        << "only " << Arrived(*session).size() << " of " << count << " trackers arrived";
    session->Seconds(3);
    return Arrived(*session);
  }
  // Counts requests, while Arrived() counts what the server stored; a tracker posted twice would
  // show here.
  size_t TracksPosted() const { return session->http->Count("Track"); }

  std::unique_ptr<facade_test::GameSession> session;
  // Starts with the fixture, before SetUp(), so it holds the login's lines too. Tests that must
  // judge their own lines alone open a second capture.
  engine::test::LogCapture log;
};

// Sends one content after another and compares them by position, so the order of sending must
// survive the way to the server. Text fields left unset arrive as null and numbers as 0; the keys
// are not dropped.
TEST_F(TrackersTest, EachSendersTrackerArrivesAtTheServerAsTheRecordFormWritesIt) {
  const struct {
    const char* name;
    std::function<std::shared_ptr<SerializableTrackerContent>()> make;
    // Compared as parsed JSON, so differences in spacing or escaping do not count.
    const char* arrives;
  } cases[] = {
      {"the first tap on play",
       [] {
         auto c = std::make_shared<GameStartTrackerContent>();
         c->step = 1;
         return c;
       },
       R"({"name":"game_start","content":{"s_t":"GameStartTrackerContent","step":1}})"},
      {"the first login's advertising identifier",
       [] {
         auto c = std::make_shared<FirstLoginTrackerContent>();
         c->acqMarketingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
         return c;
       },
       R"({"name":"marketing_id","content":{"s_t":"FirstLoginTrackerContent","acq_marketing_id":"38400000-8cf0-11bd-b23e-10b96e40000d"}})"},
      {"a purchase the store put off: only the status is set",
       [] {
         auto c = std::make_shared<IAPFailTrackerContent>();
         c->failStatus = "Deffered";
         return c;
       },
       R"({"name":"iap_fail","content":{"s_t":"IAPFailTrackerContent","transaction_id":null,"bundle_id":null,"fail_status":"Deffered"}})"},
      {"a refused receipt carries all three keys",
       [] {
         auto c = std::make_shared<IAPFailTrackerContent>();
         // The member's spelling differs from the key: it is written as transaction_id.
         c->transctionId = "vt-778";
         c->bundleId = "com.example.energy.small";
         c->failStatus = "receipt already used";
         return c;
       },
       R"({"name":"iap_fail","content":{"s_t":"IAPFailTrackerContent","transaction_id":"vt-778","bundle_id":"com.example.energy.small","fail_status":"receipt already used"}})"},
      {"a card round left early",
       [] {
         auto c = std::make_shared<MiniGameTrackerContent>();
         c->itemId = "2";
         // is_claimed is not set here, and the expected text has it as 0.
         c->itemAmount = 7;
         return c;
       },
       R"({"name":"mini_game","content":{"s_t":"MiniGameTrackerContent","item_id":"2","item_amount":7,"is_claimed":0}})"},
      {"an album share with its bonus",
       [] {
         auto c = std::make_shared<SharePostTrackerContent>();
         c->networkType = "Facebook";
         c->sceneId = "S01E02_1";
         c->code = "Q7XK2M";
         c->itemId = "2";
         c->itemAmount = 5;
         return c;
       },
       R"({"name":"share_post","content":{"s_t":"SharePostTrackerContent","network_type":"Facebook","scene_id":"S01E02_1","code":"Q7XK2M","item_id":"2","item_amount":5}})"},
      {"a text with quotes and non-ASCII letters",
       [] {
         auto c = std::make_shared<IAPFailTrackerContent>();
         // The quotes must be escaped once and undone once, and the dash and the umlaut must come
         // through the request body unchanged.
         c->failStatus = "Zahlung \"abgelehnt\" – ü";
         return c;
       },
       R"({"name":"iap_fail","content":{"s_t":"IAPFailTrackerContent","transaction_id":null,"bundle_id":null,"fail_status":"Zahlung \"abgelehnt\" – ü"}})"},
  };
  // Opened after the login, so an error logged during set-up does not fail the check at the end.
  engine::test::LogCapture sending;
  size_t sent = 0;
  for (const auto& c : cases) {
    // No frame runs between the sends, so the trackers are queued together before the wait starts.
    ClientTrackerExtensions::Send(c.make());
    ++sent;
  }
  auto arrived = ArrivedAfterwards(sent);
  // Must stop the test on a mismatch, since the loop below indexes arrived by the number sent.
  ASSERT_EQ(arrived.size(), sent);
  for (size_t i = 0; i < sent; ++i)
    EXPECT_EQ(JsonValue::Parse(arrived[i]), JsonValue::Parse(cases[i].arrives)) << cases[i].name << "\n" << arrived[i];
  // The server files a tracker under the profile that was logged in, although the content itself
  // does not carry it.
  EXPECT_EQ(session->server->Service().Trackers().back().profileId, session->ProfileId());
  EXPECT_FALSE(sending.Contains(LogLevel::Error, "")) << "no error on the way";
}

// The card game knows only the UI-side interface. This goes through it instead of calling Send
// directly, which shows that the installed implementation is joined to the tracker path.
TEST_F(TrackersTest, TheCardGameTracksThroughTheServicesThePlatformInstalls) {
  MiniGamePlatformServices::Install();
  ASSERT_NE(Lanternfall::UI::IMiniGameServices::Current(), nullptr);
  // The arguments become item_id, item_amount and is_claimed in that order.
  Lanternfall::UI::IMiniGameServices::Current()->SendMiniGameTracker("2", 35, 0);
  // Removed before the wait: the tracker is already queued and no longer needs the services, and
  // the static slot is empty again for later tests.
  Lanternfall::UI::IMiniGameServices::Install(nullptr);
  auto arrived = ArrivedAfterwards(1);
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_EQ(JsonValue::Parse(arrived[0]),
            JsonValue::Parse(R"({"name":"mini_game","content":{"s_t":"MiniGameTrackerContent","item_id":"2","item_amount":35,"is_claimed":0}})"));
}

// The same check for the album's interface, which takes a struct. The caller does not supply the
// code; the platform side adds it.
TEST_F(TrackersTest, TheAlbumTracksItsSharesThroughTheServicesThePlatformInstalls) {
  Lanternfall::Platform::AlbumSharePlatformServices::Install();
  auto services = Lanternfall::UI::IAlbumShareServices::Current();
  ASSERT_NE(services, nullptr);
  Lanternfall::UI::IAlbumShareServices::SharePost post;
  post.networkType = "WeChat";
  post.sceneId = "default";
  post.itemId = "2";
  post.itemAmount = 50;
  services->SendSharePostTracker(post);
  // The tracker has been handed over by now, and services is not used after this.
  Lanternfall::UI::IAlbumShareServices::Install(nullptr);
  auto arrived = ArrivedAfterwards(1);
  ASSERT_EQ(arrived.size(), 1u);
  // No referral code yet: the code goes as null.
  EXPECT_EQ(JsonValue::Parse(arrived[0]),
            JsonValue::Parse(R"({"name":"share_post","content":{"s_t":"SharePostTrackerContent","network_type":"WeChat","scene_id":"default","code":null,"item_id":"2","item_amount":50}})"));
}

// Send only puts an action on the player channel; the request goes out when later frames send that
// channel's batch. The checks on the queue therefore come before the first frame runs.
TEST_F(TrackersTest, ATrackerWaitsForTheNextPlayerBatchAndItsAnswerIsNotAwaited) {
  auto worker = ClientTrackManager::actionWorker();
  ASSERT_NE(worker, nullptr);
  // Taken before the send, so that an unchanged number of bodies proves that Send itself posted
  // nothing.
  const size_t posted = session->http->bodies.size();
  auto content = std::make_shared<GameStartTrackerContent>();
  content->step = 1;
  ClientTrackerExtensions::Send(content);
  // A reference to the live queue, not a snapshot: its contents are valid for these checks only
  // until frames run again.
  auto& queue = worker->GetSendActionQueue(ActionChannel::Player);
  ASSERT_EQ(queue.NetActions.size(), 1u) << "queued on the player channel";
  // Without a callback the sender does not learn whether the tracker arrived.
  EXPECT_FALSE(queue.NetActions.front()->ActionCallback) << "no callback";
  EXPECT_TRUE(worker->GetSendActionQueue(ActionChannel::PlayerAsyncReplay).NetActions.empty());
  EXPECT_EQ(session->http->bodies.size(), posted) << "not sent at once";
  ArrivedAfterwards(1);
  // Still one after the extra seconds in ArrivedAfterwards(), so the tracker was not posted a
  // second time.
  EXPECT_EQ(TracksPosted(), 1u);
}

// Without a worker a tracker is logged and dropped, not kept for later. The final part proves it:
// after a new login just the newly sent tracker reaches the server.
TEST_F(TrackersTest, ATrackerWithoutAWorkerIsDroppedWithTheError) {
  const struct {
    const char* name;
    std::function<void()> lose;
  } cases[] = {
      {"before the first player load", [] { ClientTrackManager::Initialize(nullptr); }},
      {"after its remote service is gone",
       [this] {
         // Held weakly, so that the test itself does not keep the old service alive.
         std::weak_ptr<Kestrix::ClientSDK::RemoteService> old = session->remote->RemoteService();
         // The case before cleared the manager, so it gets the service again. The locked pointer
         // is a temporary that ends with this statement.
         ClientTrackManager::Initialize(old.lock());
         session->remote->CreateRemoteService(session->server->RootUrl(), session->http);
         // Proves that the manager does not own the service either. Were it still alive, the
         // missing worker below would have another cause than the one this case is about.
         ASSERT_TRUE(old.expired());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::LogCapture errors;
    c.lose();
    EXPECT_EQ(ClientTrackManager::actionWorker(), nullptr);
    ClientTrackerExtensions::Send(std::make_shared<GameStartTrackerContent>());
    EXPECT_TRUE(errors.Contains(LogLevel::Error, "Please init actionWorker first!"));
  }
  // A new service after a new login: only what is sent now arrives.
  session->Login();
  ASSERT_FALSE(HasFatalFailure());
  ClientTrackManager::Initialize(session->remote->RemoteService());
  auto later = std::make_shared<GameStartTrackerContent>();
  // Marks the tracker sent after the recovery; the dropped ones were sent without setting a step.
  later->step = 2;
  ClientTrackerExtensions::Send(later);
  auto arrived = ArrivedAfterwards(1);
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_EQ(JsonValue::Parse(arrived[0]).Find("content")->Find("step")->AsInt64(), 2);
}

// Makes four sends of which two arrive. The unnamed content and the null pointer are each logged
// as an error and go no further.
TEST_F(TrackersTest, TheTrackerNameComesFromTheClassOrItsBaseAndAClassWithoutOneIsNeverSent) {
  ClientTrackerExtensions::Send(std::make_shared<trackers_test::UnnamedTrackerContent>());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "trackers_test::UnnamedTrackerContent  missing  Attribute  ClientTracker"));
  // The lookup works by type and gives null when neither the class nor its base carries a name.
  EXPECT_EQ(ClientTrackerAttribute::Of(typeid(trackers_test::UnnamedTrackerContent)), nullptr);
  ClientTrackerExtensions::Send(std::shared_ptr<SerializableTrackerContent>());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no tracker content"));

  auto retried = std::make_shared<trackers_test::RetriedGameStartContent>();
  retried->step = 1;
  retried->attempt = 2;
  ClientTrackerExtensions::Send(retried);
  // A tracker and a name of the caller's own also go as they are.
  auto tracker = std::make_shared<Kestrix::BaseGame::SerializableTracker>();
  // A ready-made tracker brings its own name, so no attribute is needed for it.
  tracker->TrackerName = "custom";
  ClientTrackerExtensions::Send(tracker);

  auto arrived = ArrivedAfterwards(2);
  ASSERT_EQ(arrived.size(), 2u) << "the unnamed one stayed home";
  // The name game_start comes from the base class, while s_t and the attempt field come from the
  // derived one.
  EXPECT_EQ(JsonValue::Parse(arrived[0]),
            JsonValue::Parse(R"({"name":"game_start","content":{"s_t":"RetriedGameStartContent","attempt":2,"step":1}})"));
  EXPECT_EQ(JsonValue::Parse(arrived[1]).Find("name")->AsString(), "custom");
}

// Keeps every tracker the hook is given.
class RecordingWaveGenerator : public ClientWaveGenerator {
 public:
  // The list is shared with the test, which can read it without holding the generator; the last
  // test needs that, as its generator is created inside a factory.
  explicit RecordingWaveGenerator(std::shared_ptr<std::vector<std::string>> logged) : logged(std::move(logged)) {}
  void LogTracker(const Kestrix::BaseGame::GenericTracker& tracker) override {
    // Records name and content as one text, for example a={"n":1}, so a single comparison covers
    // both.
    logged->push_back(tracker.TrackerName + "=" + tracker.TrackerContent.ToString());
  }
  std::shared_ptr<std::vector<std::string>> logged;
};

// Waves collect in the generator's lists and reach LogTracker when Conjure runs: simple ones
// first, in build order, then complex ones filled up from the common waves. Common waves by
// themselves produce no tracker.
TEST(ClientWaveGeneratorTest, SingleWavesGoAsTheyAreAndComplexOnesTakeTheCommonValuesTheyLack) {
  using Kestrix::BaseGame::IWaveGenerator;
  const struct {
    const char* name;
    std::function<void(IWaveGenerator&)> build;
    // Compared as text, so the order of the keys counts: a wave's own values come first, then the
    // common ones it lacked.
    std::vector<std::string> logged;
  } cases[] = {
      {"nothing built", [](IWaveGenerator&) {}, {}},
      {"single waves in order",
       [](IWaveGenerator& g) {
         g.SimpleBuilder().AddName("a").AddNumber("n", 1).Build();
         g.SimpleBuilder().AddName("b").AddString("s", "x").Build();
       },
       {R"(a={"n":1})", R"(b={"s":"x"})"}},
      {"common waves alone give nothing",
       [](IWaveGenerator& g) { g.CommonBuilder().AddName("c").AddString("user", "u1").Build(); },
       {}},
      {"the first common value wins, the wave's own value wins over it",
       [](IWaveGenerator& g) {
         // The two common waves merge to user u1, level 3 and lang en, because the second user
         // comes too late. watch_ad keeps its own level 9 and takes user and lang; claim has no
         // values and takes the three.
         g.CommonBuilder().AddName("c1").AddString("user", "u1").AddNumber("level", 3).Build();
         g.CommonBuilder().AddName("c2").AddString("user", "u2").AddString("lang", "en").Build();
         g.ComplexBuilder().AddName("watch_ad").AddNumber("level", 9).AddString("item_id", "2").Build();
         g.ComplexBuilder().AddName("claim").Build();
       },
       {R"(watch_ad={"level":9,"item_id":"2","user":"u1","lang":"en"})", R"(claim={"user":"u1","level":3,"lang":"en"})"}},
      {"singles before complex ones, a complex one without commons",
       [](IWaveGenerator& g) {
         // Built before the simple wave and still delivered after it: the kind decides, not the
         // build order.
         g.ComplexBuilder().AddName("group").AddNumber("x", 1).Build();
         g.SimpleBuilder().AddName("single").Build();
       },
       {R"(single={})", R"(group={"x":1})"}},
  };
  for (const auto& c : cases) {
    auto logged = std::make_shared<std::vector<std::string>>();
    auto generator = std::make_shared<RecordingWaveGenerator>(logged);
    Kestrix::BaseGame::WakeClient wake;
    // Registered before the waves are built and conjured; the generator pointer is kept so that
    // its lists can be inspected afterwards.
    wake.RegisterWaveGenerator(Kestrix::BaseGame::WakeClient::CategorySigma, generator);
    c.build(*generator);
    wake.Conjure();
    EXPECT_EQ(*logged, c.logged) << c.name;
    EXPECT_TRUE(generator->singleJsonWaveItems.empty() && generator->complexJsonWaveItems.empty() &&
                generator->commonJsonWaveItems.empty())
        << c.name << ": the next pre-handle starts from empty lists";
    // A second delivery has nothing left to give.
    logged->clear();
    // Conjure uses the waves up. Without that, the waves of one action would be reported again
    // with the next.
    wake.Conjure();
    EXPECT_TRUE(logged->empty()) << c.name;
  }
}

// Runs a real player action in a full session. Its wave must reach the local hook and must not
// turn into a tracker request to the server.
TEST(ClientWaveGeneratorTest, TheRulesWavesOfALocalPreHandleNeverMakeARequest) {
  facade_test::GameSession s;
  auto logged = std::make_shared<std::vector<std::string>>();
  // The factory is replaced before the remote service is created below, so that the service is
  // built with the recording generator. The list is captured by value as a shared pointer and so
  // stays valid as long as the factory does.
  Lanternfall::Data::FacadeServices::Current().sigmaWaveGenerator = [logged] {
    return std::make_shared<RecordingWaveGenerator>(logged);
  };
  s.remote->CreateRemoteService(s.server->RootUrl(), s.http);
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ClientTrackManager::Initialize(s.remote->RemoteService());
  bool claimed = false;
  s.Player().OnClaimAdEnergy(0, [&](bool ok) { claimed = ok; });
  // Waits for the claim's own request and for an idle session, so the counts below are taken after
  // the server has answered.
  ASSERT_TRUE(s.FramesUntil([&] { return s.http->Count("ClaimAdEnergy") == 1 && s.Idle(); }));
  s.Seconds(3);
  ASSERT_TRUE(claimed);
  // Exactly one wave for one claim, although the action is both handled locally and posted to the
  // server. Fatal on failure, because front() needs an element.
  ASSERT_EQ(logged->size(), 1u) << "the handler's wave reached the hook";
  EXPECT_EQ(logged->front().rfind("watch_ad=", 0), 0u) << logged->front();
  // The client tracker path was initialised above, so a wave sent along it would show up here as a
  // Track request.
  EXPECT_EQ(s.http->Count("Track"), 0u);
  EXPECT_TRUE(s.server->Service().Trackers().empty());
}

}  // namespace
