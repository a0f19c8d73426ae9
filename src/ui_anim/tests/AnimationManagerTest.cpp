/*
 * Checks the bookkeeping around root runs: which ones the manager lists, how they hold input off,
 * and how stopping, destroying or unloading them releases it. Runs started with true enter the
 * list, and input returns once the last blocking one has left it. Input requests are applied with
 * a frame, so the tests tick before they read the input state. The last test builds its own engine
 * and scenes, because it needs a screen that disappears in the middle of its show.
 */
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "ui_anim/tests/AnimationFixture.h"

namespace uianim_test {
namespace {

// Adds two helpers to the shared fixture: a graphic that is ready to play and a delayed look at
// input.
class ManagerTest : public AnimationTest {
 protected:
  // The graphic comes back reset and watched, so a test can call Show directly. A second run needs
  // a fresh ResetShow.
  AnimationGraphic* Fader(const std::string& name, float seconds, bool blocks = true) {
    AnimationStep fade = Step(Type::Alpha, seconds);
    AnimationGraphic* g = Graphic(name, {fade});
    g->disableInputDuringAnimation = blocks;
    g->ResetShow();
    Watch(g, name);
    return g;
  }
  // Input as it stands after this frame's requests are applied.
  bool InputAfterFrame() {
    // Costs a frame of animation time as well, which counts towards the running fades.
    engine.Tick();
    return InputManager::IsInputEnabled();
  }
};

// Counted from the first Show, "second" starts at 0.25 s and ends soon after 2.25 s. The checks at
// about 1.1 s and 1.75 s fall inside its run, and the last one, near 2.9 s, comes after it.
TEST_F(ManagerTest, InputStaysOffUntilTheLastBlockingRootRunEnds) {
  AnimationGraphic* first = Fader("first", 0.5f);
  AnimationGraphic* second = Fader("second", 2.0f);
  AnimationGraphic* free = Fader("free", 0.25f, false);
  free->Show(true);
  EXPECT_TRUE(InputAfterFrame()) << "a run that does not block leaves input on";
  first->Show(true);
  EXPECT_FALSE(InputAfterFrame());
  second->Show(true);
  StepSeconds(0.75);
  EXPECT_EQ(EndNames(), (std::vector<std::string>{"free.show", "first.show"}));
  EXPECT_FALSE(InputAfterFrame()) << "the second run still blocks";
  free->ResetShow();
  free->Show(true);
  StepSeconds(0.5);
  EXPECT_FALSE(InputAfterFrame()) << "the end of a free run does not unblock";
  StepSeconds(1.0);
  EXPECT_EQ(ends.back().name, "second.show");
  EXPECT_TRUE(InputAfterFrame());
  EXPECT_TRUE(AnimationManager::Instance()->playingAnimations().empty());
}

// The same graphic is played twice. With false it neither enters the list nor blocks input,
// although its own blocking flag is on.
TEST_F(ManagerTest, OnlyRunsStartedAtTheRootAreListed) {
  AnimationGraphic* g = Fader("g", 0.5f);
  g->Show(false);
  EXPECT_TRUE(AnimationManager::Instance()->playingAnimations().empty());
  EXPECT_TRUE(InputAfterFrame());
  g->ResetShow();
  g->Show(true);
  EXPECT_EQ(AnimationManager::Instance()->playingAnimations(), std::vector<BaseAnimation*>{g});
}

// Five runs in a row would expose a stop that skips a neighbour while the list shrinks. Ends are
// expected in the order the runs were started.
TEST_F(ManagerTest, StopAllStopsEveryListedRun) {
  std::vector<AnimationGraphic*> runs;
  for (const char* name : {"a", "b", "c", "d"}) runs.push_back(Fader(name, 1.0f));
  AnimationCoordinator* co = Coordinator("co", {});
  // Watched like the others, yet absent from the expected ends: stopping the coordinator reports
  // the coordinator alone.
  AnimationGraphic* inner = Fader("inner", 1.0f);
  AnimationCoordinatorData entry;
  entry.target = inner;
  co->showStack = {entry};
  Watch(co, "co");
  for (AnimationGraphic* g : runs) g->Show(true);
  co->Show(true);
  // Four graphics and the coordinator; the graphic it plays is not listed for itself.
  EXPECT_EQ(AnimationManager::Instance()->playingAnimations().size(), 5u);
  EXPECT_FALSE(InputAfterFrame());
  AnimationManager::Instance()->StopAllPlayingAnimations(true);
  EXPECT_EQ(EndNames(), (std::vector<std::string>{"a.show", "b.show", "c.show", "d.show", "co.show"}));
  EXPECT_TRUE(AnimationManager::Instance()->playingAnimations().empty());
  EXPECT_TRUE(InputAfterFrame());
  // Nothing listed: nothing happens.
  AnimationManager::Instance()->StopAllPlayingAnimations(true);
  EXPECT_EQ(ends.size(), 5u);
}

// Nobody stops this run or hears its end, so the destruction itself has to take it off the list
// and release input.
TEST_F(ManagerTest, ARunDestroyedBeforeItsEndNoLongerBlocksInput) {
  AnimationGraphic* g = Fader("g", 1.0f);
  g->Show(true);
  EXPECT_FALSE(InputAfterFrame());
  engine::Object::Destroy(g->gameObject());
  EXPECT_TRUE(InputAfterFrame());
  EXPECT_TRUE(AnimationManager::Instance()->playingAnimations().empty());
}

// Numbers start at 0 and follow the starting order, and the whole list is a single log entry.
// "Button" appears although it does not block input.
TEST_F(ManagerTest, TheDebugListNamesEachListedRun) {
  AnimationManager::Instance()->DebugAnimationList();
  EXPECT_TRUE(Logged("No animations playing"));
  AnimationGraphic* a = Fader("Title", 1.0f);
  AnimationGraphic* b = Fader("Button", 1.0f, false);
  a->Show(true);
  b->Show(true);
  logs.clear();
  AnimationManager::Instance()->DebugAnimationList();
  EXPECT_EQ(logs, std::vector<std::string>{"0. Title\n1. Button\n"});
}

TEST_F(ManagerTest, TheManagerIsOneKeptObjectNamedAfterItsType) {
  AnimationManager* manager = AnimationManager::Instance();
  EXPECT_EQ(manager->gameObject()->name(), "AnimationManager");
  EXPECT_EQ(AnimationManager::GenerateInstance(), manager);
  auto* duplicate = engine::GameObject::Create("Another")->AddComponent<AnimationManager>();
  (void)duplicate;
  // The duplicate is gone only after a frame has passed, so the count has to wait for it.
  engine.Tick();
  EXPECT_EQ(engine::Object::FindObjectsOfType<AnimationManager>().size(), 1u);
}

}  // namespace
}  // namespace uianim_test

namespace uianim_test {
namespace {

// A screen that leaves with its scene while its show still runs: the kept
// event system must not stay switched off.
TEST(AnimationSceneTest, AScreenUnloadedMidRunLeavesInputOn) {
  engine::SceneManager::Register("AnimMenuA", [](engine::Scene&) {
    auto* rect = engine::UIFactory::CreateRect("Panel", nullptr);
    auto* g = rect->gameObject()->AddComponent<AnimationGraphic>();
    // Five seconds, far longer than the few frames played, so the show is still running when the
    // scene goes.
    g->showStack = {Step(Type::Scale, 5.0f)};
  });
  engine::SceneManager::Register("AnimMenuB", [](engine::Scene&) {});
  engine::Engine engine{std::make_unique<engine::VirtualClock>(kFrame)};
  // Kept across the load, so it carries its input state over from the first scene to the second.
  engine::Object::DontDestroyOnLoad(engine::UIFactory::CreateEventSystem());
  engine::SceneManager::LoadScene("AnimMenuA");
  // The load is carried out by the tick, and the panel can be found only after it.
  engine.Tick();
  auto* g = engine::Object::FindObjectOfType<AnimationGraphic>();
  ASSERT_NE(g, nullptr);
  g->ResetShow();
  g->Show(true);
  engine.Tick();
  EXPECT_FALSE(InputManager::IsInputEnabled());
  engine::SceneManager::LoadScene("AnimMenuB");
  engine.Tick();
  // The first tick replaces the scene and takes the panel away; the second gives the resulting
  // input request a frame in which to take effect.
  engine.Tick();
  EXPECT_TRUE(InputManager::IsInputEnabled());
  EXPECT_TRUE(AnimationManager::Instance()->playingAnimations().empty());
}

}  // namespace
}  // namespace uianim_test
