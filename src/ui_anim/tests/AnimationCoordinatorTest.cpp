/*
 * Checks how a coordinator plays other animations as entries: when they start, which of their ends
 * it waits for, and when its own end is reported. The tests build fading elements, let a virtual
 * clock run frame by frame, and compare the recorded end names and times with the plan. Watch must
 * be called before Show, since some runs end inside that call, and a reset comes before the play
 * because the steps refuse to run without one.
 */
#include <string>
#include <vector>

#include "ui_anim/tests/AnimationFixture.h"

namespace uianim_test {
namespace {

// Unlike the steps made by the fixture, an entry does not wait by default, so plain entries start
// together.
AnimationCoordinatorData Entry(BaseAnimation* target, Stack type = Stack::Show, float delay = 0.0f, bool wait = false,
                               bool dontTrack = false) {
  AnimationCoordinatorData d;
  d.target = target;
  d.type = type;
  d.delay = delay;
  d.wait = wait;
  d.dontTrack = dontTrack;
  return d;
}

class CoordinatorTest : public AnimationTest {
 protected:
  // A graphic whose show and hide fade its group over `seconds`.
  AnimationGraphic* Fader(const std::string& name, float seconds) {
    // Fading the group lets a test read the state of a run from one alpha value. Hide goes the
    // other way, from 1 to 0.
    AnimationStep fade = Step(Type::Alpha, seconds);
    fade.alphaTarget = AlphaTarget::CanvasGroup;
    AnimationGraphic* g = Graphic(name, {fade});
    AnimationStep out = fade;
    out.alphaFrom = 1.0f;
    out.alphaTo = 0.0f;
    g->hideStack = {out};
    // The element stays active after a hide, so its end state can still be examined.
    g->disableSceneObjectOnHide = false;
    Watch(g, name);
    return g;
  }
  // Ticks until the coordinator's run is over (or a safety limit).
  void RunOut(BaseAnimation* a, int limit = 40) {
    // The limit of 40 frames of 0.125 s is 5 s, well above the longest plan here, so a run that
    // hangs fails its checks instead of looping for ever.
    for (int i = 0; i < limit && a->currentPlayingStack() != Stack::None; ++i) engine.Tick();
  }
  // Gives the first recorded end of that name. The -1 for a missing one makes the lower-bound time
  // checks fail.
  double EndTime(const std::string& name) const {
    for (const auto& e : ends)
      if (e.name == name) return e.time;
    return -1;
  }
};

TEST_F(CoordinatorTest, EntriesStartAfterTheirDelaysAndTheEndComesAfterEveryTrackedEnd) {
  AnimationGraphic* a = Fader("a", 0.25f);
  AnimationGraphic* b = Fader("b", 0.25f);
  AnimationGraphic* c = Fader("c", 0.5f);
  AnimationCoordinator* co = Coordinator("co", {Entry(a, Stack::Show, 0, true), Entry(b, Stack::Show, 0.25f), Entry(c)});
  Watch(co, "co");
  // a brings the chain to 0.25. From there b reaches 0.25 + 0.25 + 0.25 = 0.75 and c reaches 0.25
  // + 0.5 = 0.75, so the plan is the furthest reach, not the sum of all lengths.
  EXPECT_FLOAT_EQ(co->GetShowDuration(), 0.25f + 0.25f + 0.25f) << "a, then b's delay and length beside the chain";
  co->ResetShow();
  const double start = Now();
  co->Show(true);
  EXPECT_EQ(co->currentPlayingStack(), Stack::Show);
  EXPECT_EQ(a->currentPlayingStack(), Stack::Show);
  EXPECT_EQ(b->currentPlayingStack(), Stack::None) << "b waits for a's planned length and its delay";
  RunOut(co);
  EXPECT_EQ(EndNames(), (std::vector<std::string>{"a.show", "b.show", "c.show", "co.show"}));
  // A lower bound, because a fade ends a frame after it has written its last value.
  EXPECT_GE(EndTime("b.show") - start, 0.75);
  EXPECT_EQ(EndTime("co.show"), EndTime("c.show")) << "the last tracked end brings the coordinator's";
  EXPECT_EQ(co->remainingCallbacks(), 0);
  // The one handler left is the recorder that Fader added.
  for (BaseAnimation* t : {static_cast<BaseAnimation*>(a), static_cast<BaseAnimation*>(b), static_cast<BaseAnimation*>(c)})
    EXPECT_EQ(t->onShow.size(), 1u) << "the coordinator's handler left " << t->name();
  // A further second shows that no end is reported late or twice.
  StepSeconds(1.0);
  EXPECT_EQ(ends.size(), 4u);
}

TEST_F(CoordinatorTest, AnUntrackedEntryCountsAsEndedAtOnceAndItsRealEndIsNotHeard) {
  AnimationGraphic* quick = Fader("quick", 0.25f);
  AnimationGraphic* slow = Fader("slow", 0.75f);
  AnimationCoordinator* co = Coordinator("co", {Entry(quick), Entry(slow, Stack::Show, 0, false, true)});
  Watch(co, "co");
  co->ResetShow();
  co->Show(true);
  // These 12 frames outlast the 0.75 s fade. The coordinator's end falls between the two others
  // because quick is the sole tracked entry.
  StepSeconds(1.5);
  EXPECT_EQ(EndNames(), (std::vector<std::string>{"quick.show", "co.show", "slow.show"}))
      << "the coordinator ends once, with the tracked entry, and not again when the untracked one ends";
}

TEST_F(CoordinatorTest, AWaitingUntrackedEntryStillHoldsTheStackForItsPlannedLength) {
  AnimationGraphic* slow = Fader("slow", 0.75f);
  AnimationGraphic* next = Fader("next", 0.25f);
  AnimationCoordinator* co = Coordinator("co", {Entry(slow, Stack::Show, 0, true, true), Entry(next)});
  Watch(co, "co");
  co->ResetShow();
  const double start = Now();
  co->Show(true);
  // Half a second is still inside slow's 0.75 s, so next must be idle. The full plan is 0.75 +
  // 0.25 = 1.0.
  StepSeconds(0.5);
  EXPECT_EQ(next->currentPlayingStack(), Stack::None);
  RunOut(co);
  EXPECT_GE(EndTime("co.show") - start, 1.0);
  EXPECT_EQ(EndTime("co.show"), EndTime("next.show"));
}

TEST_F(CoordinatorTest, EntriesThatStartNothingCountAsEndedAtOnce) {
  AnimationGraphic* off1 = Fader("off1", 0.5f);
  AnimationGraphic* off2 = Fader("off2", 0.5f);
  off1->SetEnabled(false);
  off2->SetEnabled(false);
  AnimationGraphic* idle = Fader("idle", 0.5f);
  struct Case {
    const char* name;
    std::vector<AnimationCoordinatorData> entries;
  };
  // The first switched-off entry has a delay of 0.5 s and waits, yet the end must come without a
  // tick: an entry that starts nothing does not hold the chain.
  const Case cases[] = {
      {"empty stack", {}},
      {"switched-off targets", {Entry(off1, Stack::Show, 0.5f, true), Entry(off2, Stack::Hide)}},
      {"a None entry", {Entry(idle, Stack::None)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ends.clear();
    AnimationCoordinator* co = Coordinator(c.name, c.entries);
    Watch(co, "co");
    co->ResetShow();
    co->Show(true);
    EXPECT_EQ(EndNames(), std::vector<std::string>{"co.show"}) << "in the call itself";
    EXPECT_EQ(co->currentPlayingStack(), Stack::None);
    // The input switch is applied at the end of a frame, so the state is read after one tick.
    engine.Tick();
    EXPECT_TRUE(InputManager::IsInputEnabled());
    EXPECT_EQ(idle->currentPlayingStack(), Stack::None);
  }
}

TEST_F(CoordinatorTest, AMissingTargetIsWarnedAboutAndDroppedFromTheCount) {
  AnimationGraphic* gone = Fader("gone", 0.25f);
  AnimationGraphic* a = Fader("a", 0.25f);
  AnimationCoordinator* co = Coordinator("Intro", {Entry(a, Stack::Show, 0, true), Entry(gone)});
  // Destroyed after the entry was made, so the entry points at something that did exist. Both the
  // reset and the play then have to cope with it.
  engine::Object::DestroyImmediate(gone->gameObject());
  Watch(co, "co");
  co->ResetShow();
  co->Show(true);
  RunOut(co);
  EXPECT_TRUE(Logged("The animation coordinator Intro has a target null!"));
  EXPECT_EQ(EndNames(), (std::vector<std::string>{"a.show", "co.show"}))
      << "the end comes although the missing entry was the last one counted";
}

// Both passes share one fixture, so the records are cleared and new elements are made for each.
TEST_F(CoordinatorTest, StopEndsTheRunAndItsTargetsAndReportsOnlyWhenAsked) {
  for (bool report : {true, false}) {
    SCOPED_TRACE(report);
    ends.clear();
    AnimationGraphic* a = Fader("a", 1.0f);
    AnimationGraphic* b = Fader("b", 1.0f);
    AnimationCoordinator* co = Coordinator("co", {Entry(a), Entry(b, Stack::Show, 0.25f)});
    Watch(co, "co");
    co->ResetShow();
    co->Show(true);
    StepSeconds(0.5);
    co->Stop(report, true);
    EXPECT_EQ(EndNames(), report ? std::vector<std::string>{"co.show"} : std::vector<std::string>{});
    EXPECT_EQ(co->currentPlayingStack(), Stack::None);
    EXPECT_EQ(a->currentPlayingStack(), Stack::None);
    // Fader had put a recorder on each target. Stop removes that one too, unlike a normal end,
    // which leaves it in place; this is why no target's end shows up in the names.
    EXPECT_TRUE(a->onShow.empty()) << "the targets' end events are emptied";
    EXPECT_TRUE(b->onShow.empty());
    const float frozen = a->GetComponent<engine::CanvasGroup>()->alpha();
    // Longer than the rest of the 1 s fade, so a routine still running would have moved the alpha
    // away from the value read after the stop.
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(a->GetComponent<engine::CanvasGroup>()->alpha(), frozen);
    EXPECT_EQ(b->currentPlayingStack(), Stack::None) << "the waiting entry never starts";
    // Asks for a report on purpose: if an idle stop reported anything, the count would rise.
    co->Stop(true, true);
    EXPECT_EQ(ends.size(), report ? 1u : 0u) << "a stop while idle does nothing";
    engine.Tick();
    EXPECT_TRUE(InputManager::IsInputEnabled());
  }
}

TEST_F(CoordinatorTest, ACoordinatorUnderAnInactiveParentEndsAtOnceAndListsNothing) {
  AnimationGraphic* a = Fader("a", 0.5f);
  AnimationCoordinator* co = Coordinator("co", {Entry(a)});
  auto* parent = engine::UIFactory::CreateRect("Parent", canvas->transform());
  // Only the coordinator moves under the inactive parent. Its target stays under the active
  // canvas, so the target's idleness comes from the coordinator not starting it.
  co->transform()->SetParent(parent, false);
  parent->gameObject()->SetActive(false);
  Watch(co, "co");
  co->ResetShow();
  co->Show(true);
  EXPECT_EQ(EndNames(), std::vector<std::string>{"co.show"});
  EXPECT_EQ(a->currentPlayingStack(), Stack::None);
  EXPECT_TRUE(AnimationManager::Instance()->playingAnimations().empty());
}

TEST_F(CoordinatorTest, NestedCoordinatorsReportThroughTheSameEvents) {
  AnimationGraphic* a = Fader("a", 0.25f);
  AnimationGraphic* b = Fader("b", 0.5f);
  AnimationCoordinator* inner = Coordinator("inner", {Entry(a, Stack::Show, 0, true), Entry(b)});
  Watch(inner, "inner");
  AnimationGraphic* c = Fader("c", 0.25f);
  AnimationCoordinator* outer = Coordinator("outer", {Entry(inner, Stack::Show, 0, true), Entry(c)});
  Watch(outer, "outer");
  // inner plans 0.25 + 0.5 = 0.75. outer takes that as the length of a waiting entry and adds c's
  // 0.25, which gives 1.0.
  EXPECT_FLOAT_EQ(inner->GetShowDuration(), 0.75f);
  EXPECT_FLOAT_EQ(outer->GetShowDuration(), 1.0f);
  outer->ResetShow();
  outer->Show(true);
  RunOut(outer);
  EXPECT_EQ(EndNames(), (std::vector<std::string>{"a.show", "b.show", "inner.show", "c.show", "outer.show"}));
  EXPECT_EQ(AnimationManager::Instance()->playingAnimations().size(), 0u);
}

TEST_F(CoordinatorTest, ResetPutsEachTargetAtTheStartOfTheRunItsEntryNames) {
  AnimationGraphic* a = Fader("a", 0.25f);
  AnimationGraphic* b = Fader("b", 0.25f);
  // Starting at 0.5 keeps both checks honest, since neither expected value, 0 or 1, is there
  // beforehand.
  a->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  b->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  AnimationCoordinator* co = Coordinator("co");
  // A show entry inside the hide stack shows that the entry's own type picks the run, not the
  // stack it stands in.
  co->hideStack = {Entry(a, Stack::Show), Entry(b, Stack::Hide)};
  co->ResetHide();
  EXPECT_FLOAT_EQ(a->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f) << "a's show starts at 0";
  EXPECT_FLOAT_EQ(b->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f) << "b's hide starts at 1";
  Watch(co, "co");
  co->Hide(true);
  RunOut(co);
  EXPECT_EQ(EndNames(), (std::vector<std::string>{"a.show", "b.hide", "co.hide"}));
}

}  // namespace
}  // namespace uianim_test
