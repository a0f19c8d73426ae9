// Trackers: the server takes each Track action on the player channel and keeps
// the latest trackers as the client wrote them, also when their content class
// is one only the client knows.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/tracking/SerializableTrackerAttribute.h"
#include "foundation/tracking/SerializableTrackerFieldAttribute.h"
#include "foundation/tracking/Track.h"

namespace server_test {
// The content behind every tracker in this test. Its one field tells the trackers apart once they
// are read back as text.
struct StepTrackerContent : Kestrix::BaseGame::SerializableTrackerContent {
  int32_t step = 0;
};
}  // namespace server_test

// The name given to the tracker attribute is what the JSON carries under "s_t", and the field
// attribute gives the key of the step value. The expected texts below depend on both spellings.
KX_RECORD(server_test::StepTrackerContent) {
  c.Base<Kestrix::BaseGame::SerializableTrackerContent>();
  c.Attribute(Kestrix::BaseGame::SerializableTrackerAttribute("ServerStepTrackerContent"));
  KX_FIELD_ATTR(Kestrix::BaseGame::SerializableTrackerFieldAttribute("step"), step);
}

using namespace Kestrix::BaseGame;
using namespace server_test;

namespace {

// Builds an action whose trackers differ only in step, so a kept text can be traced back to the
// action that sent it.
std::shared_ptr<Track> TrackOf(int32_t step) {
  auto content = std::make_shared<StepTrackerContent>();
  content->step = step;
  auto action = std::make_shared<Track>();
  action->Tracker = std::make_shared<SerializableTracker>();
  action->Tracker->TrackerName = "game_start";
  action->Tracker->Content = content;
  return action;
}

// Copies out just the stored JSON text of each tracker, in the order the service holds them, so
// whole lists can be compared at once.
std::vector<std::string> Kept(LnF::Server::GameServer& server) {
  std::vector<std::string> texts;
  for (const auto& tracker : server.Service().Trackers()) texts.push_back(tracker.tracker);
  return texts;
}

TEST(TrackerTest, TheLatestTrackersTakenAreKeptAsWritten) {
  // A window of two is smaller than the batch of three sent below, which forces the oldest tracker
  // out.
  ServerFixture f([](LnF::Server::ServerOptions& o) { o.trackerWindow = 2; });
  auto client = f.Client();
  auto login = client.LoginAs("tracker-device");
  ASSERT_NE(login.login, nullptr);
  const std::string sid = *login.login->SessionId;

  // On the replay channel a Track is refused and not kept.
  auto wrong = client.Send(sid, {{TrackOf(9), f.now, 1}}, "OrderPlayer");
  ASSERT_NE(wrong, nullptr);
  // The refusal comes back as a nonzero code inside a normal reply, so the reply itself still has
  // to exist.
  EXPECT_NE(WireClient::Codes(*wrong)[0], 0);
  EXPECT_TRUE(Kept(*f.server).empty());

  auto reply = client.Send(sid, {{TrackOf(1), f.now, 1}, {TrackOf(2), f.now, 2}, {TrackOf(3), f.now, 3}}, "Player");
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(WireClient::Codes(*reply), (std::vector<int32_t>{0, 0, 0}));
  // Steps 1, 2 and 3 were all accepted with code 0, but the window of two has dropped step 1.
  EXPECT_EQ(Kept(*f.server),
            (std::vector<std::string>{
                R"({"name":"game_start","content":{"s_t":"ServerStepTrackerContent","step":2}})",
                R"({"name":"game_start","content":{"s_t":"ServerStepTrackerContent","step":3}})"}))
      << "the window holds the latest two, oldest first";
  // The action carries no profile, so the id kept beside the text must match the profile that
  // logged in.
  EXPECT_EQ(f.server->Service().Trackers()[0].profileId, *login.login->ProfileId);

  // A content class of the client's own arrives whole.
  std::string body = client.BatchBody(sid, {{TrackOf(4), f.now, 4}});
  const std::string known = "ServerStepTrackerContent";
  // The class name is swapped in the finished body because no record is registered here under the
  // new name. This has to happen before BatchHeaders, which takes the body as input.
  body.replace(body.find(known), known.size(), "ShareOnlyClientContent");
  auto raw = client.Post("/action", body, client.BatchHeaders(body, sid, "Player"));
  ASSERT_TRUE(raw);
  auto answer = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(raw->body);
  ASSERT_NE(answer, nullptr) << raw->body;
  EXPECT_EQ(WireClient::Codes(*answer), (std::vector<int32_t>{0})) << raw->body;
  // Only the newest entry matters here: the window moved from steps 2 and 3 to 3 and 4.
  EXPECT_EQ(Kept(*f.server).back(), R"({"name":"game_start","content":{"s_t":"ShareOnlyClientContent","step":4}})");
}

}  // namespace
