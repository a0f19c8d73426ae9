/*
 * Plays small story documents through the story runner and compares the events it leaves, each
 * prefixed with its frame number, with an exact expected list. Every table row pairs a document
 * with a lambda that starts the story, steps frames and releases held commands; the one
 * parameterised test instantiates the document, hands the lambda a RunContext and compares the
 * events afterwards. Rows that resume build a saved progression first and share the list of stage
 * events expected before the resumed command. A separate test follows which story counts as active
 * while others are destroyed.
 */
#include <functional>

#include "StoryTestSupport.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxy.h"

namespace story_test {
namespace {

using Framework::Story;
using LnF::Game::Data::CharacterSnapshot;
using LnF::Game::Data::PlayerProgression;
using LnF::Game::Data::PlayerProgressionProxy;
using LnF::Game::Data::ProgressionSnapshot;

// Gives the row lambdas, which are not members of the fixture, their way into it. It refers to the
// fixture and the story without owning them, so it is only good within the test that built it.
struct RunContext {
  StoryFixture& fixture;
  Story* story;
  std::function<void(int)> frames;
  Framework::Node* node(const std::string& name);
  Framework::Command* command(int32_t id);
  // Index 0 is the first held command. The checked access throws when nothing holds, so a row that
  // releases too early fails instead of reading past the end.
  void Release(size_t index) { held().at(index)->Continue(); }
};

struct RunCase {
  const char* name;
  std::string document;
  std::function<void(RunContext&)> run;
  std::vector<std::string> expected;
};

std::unique_ptr<PlayerProgressionProxy> Proxy(std::shared_ptr<PlayerProgression> record) {
  auto proxy = std::make_unique<PlayerProgressionProxy>();
  proxy->AssignGameData(std::move(record));
  return proxy;
}

// The record is built on the first call and shared by the rows that start afresh, so a row that
// changed it would change the start of later rows in the same process.
PlayerProgressionProxy& FreshStart() {
  static auto proxy = Proxy(std::make_shared<PlayerProgression>());
  return *proxy;
}

std::shared_ptr<CharacterSnapshot> Saved(const char* name, int position, const char* expression, const char* avatar,
                                         std::vector<Nullable<std::string>> props, const char* zoom) {
  auto c = std::make_shared<CharacterSnapshot>();
  c->charaName = name;
  c->charaPosition = position;
  c->charaExpression = expression;
  c->charaAvatar = avatar;
  c->charaAdornments = std::move(props);
  c->charaZoom = zoom;
  return c;
}

// Builds a save that stops at the given command with two characters on stage. The order of
// characters and music here is the order in which kResumeStage expects them back.
std::unique_ptr<PlayerProgressionProxy> Resume(int32_t commandId, bool affinityPerform = false) {
  auto record = std::make_shared<PlayerProgression>();
  record->resumeCommandId = commandId;
  record->snapshot = std::make_shared<ProgressionSnapshot>();
  record->snapshot->characters = std::vector<std::shared_ptr<CharacterSnapshot>>{
      Saved("Mara", 4, "smile", "keeper_coat", {"lantern"}, "Close"),
      Saved("Tobin", 8, "worried", "fisher", {}, "Normal")};
  // The empty and the null entry must produce no event: of these four entries only bgm_harbor and
  // sfx_waves appear in kResumeStage.
  record->snapshot->musicName = std::vector<Nullable<std::string>>{"bgm_harbor", "", std::nullopt, "sfx_waves"};
  record->snapshot->affinityPerform = affinityPerform;
  return Proxy(record);
}

// Four nodes whose breadth-first order (1, 2, 3, 4) differs from their order
// in the document (1, 4, 2, 3): node 3 is the third node met.
const std::string kWideGraph = Document(R"(
  {"itemId": 1, "m_NodeName": "One", "m_Outputs": [2, 3], "m_CommandList": [{"type": "Rec", "itemId": 101}]},
  {"itemId": 4, "m_NodeName": "Four", "m_Outputs": [], "m_CommandList": [{"type": "Rec", "itemId": 401}]},
  {"itemId": 2, "m_NodeName": "Two", "m_Outputs": [4], "m_CommandList": [{"type": "Rec", "itemId": 201}]},
  {"itemId": 3, "m_NodeName": "Three", "m_Outputs": [], "m_CommandList": [
     {"type": "Rec", "itemId": 301}, {"type": "Rec", "itemId": 302}]})");

// The whole stage is rebuilt within frame 2: each character in turn with its five calls, then the
// music, then the pause button. The comparison is exact, so a changed order of calls fails the
// resume rows. The resumed command itself comes later, in frame 4.
const std::vector<std::string> kResumeStage = {
    "2: stage UpdateBlurStatus on",
    "2: stage ShowImmediately Mara 4",
    "2: stage SetAvatarAndAdornments Mara keeper_coat 1 props",
    "2: stage SetExpression Mara smile",
    "2: stage SetZoom Mara Close 0 - -",
    "2: stage ShowImmediately Tobin 8",
    "2: stage SetAvatarAndAdornments Tobin fisher 0 props",
    "2: stage SetExpression Tobin worried",
    "2: stage SetZoom Tobin Normal 0 - -",
    "2: audio PlayBGM bgm_harbor 0",
    "2: audio PlayBGM sfx_waves 0",
    "2: pause ShowPauseButton",
};

// The first list is taken by value, so appending to it leaves the shared kResumeStage as it was.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Rows copy kWideGraph and kResumeStage while the table is being initialised, so both must stay
// defined above it; objects in one source file are initialised in order of definition.
const RunCase kRunCases[] = {
    {"AFreshStartRunsTheFirstNodeNeverInTheFrameOfTheRequest",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101}, {"type": "Rec", "itemId": 102}]})"),
     [](RunContext& c) {
       // Play is called in frame 0 and the first command runs in frame 2. The next follows two
       // frames later, a spacing that the other rows build on.
       c.story->Play(FreshStart());
       c.frames(8);
     },
     {"2: 101", "4: 102"}},
    {"ACommandRequestedWhileAnotherExecutesIsDropped",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101, "mode": "hold"}, {"type": "Rec", "itemId": 102}]},
        {"itemId": 2, "m_NodeName": "B", "m_CommandList": [{"type": "Rec", "itemId": 201}]})"),
     [](RunContext& c) {
       c.story->Play(FreshStart());
       c.frames(3);
       // Asked for in frame 3 while 101 still holds, so 201 must not appear at all. The release
       // comes in frame 3 + 4 = 7, and 102 follows two frames later in frame 9.
       c.node("B")->Execute();
       c.frames(4);
       c.Release(0);
       c.frames(4);
     },
     {"2: 101", "9: 102"}},
    {"ADisabledCommandIsSkippedAndTheNodeEndsIdle",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101}, {"type": "Rec", "itemId": 102, "enabled": false},
        {"type": "Rec", "itemId": 103}, {"type": "Rec", "itemId": 104, "enabled": false}]})"),
     [](RunContext& c) {
       // The skipped 102 still takes its two frames, which is why 103 comes in frame 6 and not 4.
       // The disabled command at the end checks that the node also finishes when nothing is left
       // to run.
       c.story->Play(FreshStart());
       c.frames(12);
       EXPECT_FALSE(c.story->isExecuting());
     },
     {"2: 101", "6: 103"}},
    {"ASecondContinueReachesTheRunnerNoMore",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101, "mode": "twice"}, {"type": "Rec", "itemId": 102},
        {"type": "Rec", "itemId": 103}]})"),
     [](RunContext& c) {
       // A second Continue that got through would run a command twice or too early. Ten frames
       // leave room after 103 for such an extra event to show.
       c.story->Play(FreshStart());
       c.frames(10);
     },
     {"2: 101", "4: 102", "6: 103"}},
    {"ALinkStartsItsTargetAndContinuesInTheSameFrame",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_Outputs": [2], "m_CommandList": [
        {"type": "Link", "itemId": 190, "m_TargetNodes": [2]}]},
        {"itemId": 2, "m_NodeName": "B", "m_CommandList": [{"type": "Rec", "itemId": 201}]})"),
     [](RunContext& c) {
       c.story->Play(FreshStart());
       c.frames(6);
     },
     {"2: 190", "4: 201"}},
    {"ANodeStartedWhileTheCommandHoldsIsLost",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101, "mode": "jump-hold", "jump": 2}, {"type": "Rec", "itemId": 102}]},
        {"itemId": 2, "m_NodeName": "B", "m_CommandList": [{"type": "Rec", "itemId": 201}]})"),
     [](RunContext& c) {
       c.story->Play(FreshStart());
       c.frames(5);
       // 101 asked for node B in frame 2 but was still holding when that start came due, so 201 is
       // gone for good. The release in frame 5 leads only to 102 in frame 7.
       c.Release(0);
       c.frames(6);
     },
     {"2: 101", "7: 102"}},
    {"SeveralPendingStartsRunWhileTheRunnerIsIdleWhenTheirWaitEnds",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101, "mode": "jump", "jump": 2}, {"type": "Rec", "itemId": 102}]},
        {"itemId": 2, "m_NodeName": "B", "m_CommandList": [{"type": "Rec", "itemId": 201}]})"),
     [](RunContext& c) {
       // Both the jump and the normal step to 102 are pending after frame 2 and come due together
       // in frame 4. 201 does not hold, so the runner is idle again when 102 gets its turn.
       c.story->Play(FreshStart());
       c.frames(6);
     },
     {"2: 101", "4: 201", "4: 102"}},
    {"OfSeveralPendingStartsTheFirstToRunDropsTheOthersWhileItHolds",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101, "mode": "jump", "jump": 2}, {"type": "Rec", "itemId": 102}]},
        {"itemId": 2, "m_NodeName": "B", "m_CommandList": [
          {"type": "Rec", "itemId": 201, "mode": "hold"}, {"type": "Rec", "itemId": 202}]})"),
     [](RunContext& c) {
       c.story->Play(FreshStart());
       c.frames(6);
       // The dropped start leaves the position at the dropped command.
       EXPECT_EQ(c.story->executingCommand(), c.command(102));
       // Although the position names 102, the held command is 201: releasing it in frame 6 brings
       // 202 in frame 8.
       c.Release(0);
       c.frames(3);
     },
     {"2: 101", "4: 201", "8: 202"}},
    {"AResumeRebuildsTheStageAndRunsTheCommandOfTheThirdNodeAgain", kWideGraph,
     [](RunContext& c) {
       // The temporary proxy dies as soon as Play returns, before any frame runs, so the story has
       // to take what it needs from it during the call.
       c.story->Play(*Resume(301));
       c.frames(6);
       // A failed ASSERT leaves only the lambda; the events are still compared afterwards. It
       // guards the indexing below.
       ASSERT_EQ(c.fixture.assets->calls.size(), 3u);
       EXPECT_EQ(c.fixture.assets->calls[0].node, "Three");
       EXPECT_EQ(c.fixture.assets->calls[0].extra, (std::vector<std::string>{"Mara", "Tobin"}));
     },
     Join(kResumeStage, {"4: 301", "6: 302"})},
    {"AResumeOfAnAffinityChoiceHidesTheSecretSceneView", kWideGraph,
     [](RunContext& c) {
       // The flag adds one event, after the pause button but still in frame 2, before the resumed
       // command runs.
       c.story->Play(*Resume(201, true));
       c.frames(4);
     },
     Join(kResumeStage, {"2: secret Hide secret", "4: 201"})},
    {"ARepeatedIdResumesAtTheCommandMetFirstBreadthFirst", kWideGraph,
     [](RunContext& c) {
       // Documents cannot repeat ids; an edited story can.
       c.command(401)->SetItemId(301);
       c.story->Play(*Resume(301));
       c.frames(4);
       // Node Four stands before Three in the document but is met last breadth-first. Both now
       // hold a command 301, so the node recorded with the load tells which one was chosen.
       EXPECT_EQ(c.fixture.assets->calls.at(0).node, "Three");
     },
     Join(kResumeStage, {"4: 301"})},
    {"AMissingResumeIdShowsTheAlertWhoseButtonGoesHome", kWideGraph,
     [](RunContext& c) {
       // The capture has to exist before Play, because the failed search is reported during that
       // call.
       engine::test::LogCapture log;
       c.story->Play(*Resume(999));
       c.frames(4);
       EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The resume command ID could not be found."));
       ASSERT_EQ(c.fixture.alert->retries.size(), 1u);
       // The alert is raised in frame 0 with no stage event before or after it. Its button is
       // pressed by hand once four frames have passed, hence GoHome in frame 4.
       c.fixture.alert->retries[0]();
     },
     {"0: alert 110004", "4: flow GoHome 1"}},
    {"AnEmptyEntryOfTheListIsDroppedWhenTheDocumentLoads",
     Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [
        {"type": "Rec", "itemId": 101}, null, {"type": "Rec", "itemId": 102}, null]})"),
     [](RunContext& c) {
       ASSERT_EQ(c.node("A")->commandList().size(), 2u);
       // 102 is the third entry of the document's list, at index 2, and moves to index 1 once the
       // null before it is gone.
       EXPECT_EQ(c.command(102)->commandIndex(), 1);
       EXPECT_EQ(c.command(102)->editorIndex(), 1);
       c.story->Play(FreshStart());
       c.frames(8);
       EXPECT_FALSE(c.story->isExecuting());
     },
     {"2: 101", "4: 102"}},
};

class RunnerTest : public StoryFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunnerTest, Scenario) {
  const RunCase& scenario = GetParam();
  RunContext context{*this, Instantiate(scenario.document), [this](int n) { Frames(n); }};
  scenario.run(context);
  EXPECT_EQ(Events(), scenario.expected);
}

// The row name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runner, RunnerTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

Framework::Node* RunContext::node(const std::string& name) { return fixture.NodeNamed(story, name); }

Framework::Command* RunContext::command(int32_t id) { return fixture.CommandWithId(story, id); }

TEST_F(StoryFixture, ActiveStoryIsTheNextStoryOnceTheOldOneIsDestroyed) {
  const std::string doc = Document(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": []})");
  Story* first = Instantiate(doc);
  EXPECT_EQ(Story::activeStory(), first);
  EXPECT_TRUE(first->loaded());
  engine::Object::Destroy(first->gameObject());
  // Destruction takes effect with the frame, so the active story is empty only after this step.
  Frames(1);
  EXPECT_EQ(Story::activeStory(), nullptr);
  Story* second = Instantiate(doc);
  EXPECT_EQ(Story::activeStory(), second);
  // One woken while the active one is still being destroyed takes over.
  engine::Object::Destroy(second->gameObject());
  Story* third = Instantiate(doc);
  // The third story does not displace the second, which stays active until the frame that
  // completes its destruction.
  EXPECT_EQ(Story::activeStory(), second);
  Frames(1);
  EXPECT_EQ(Story::activeStory(), third);
  // One initialisation for each of the three stories instantiated, including the one that woke
  // while another was active.
  EXPECT_EQ(stage->initialized, 3);
}

}  // namespace
}  // namespace story_test
