/*
 * Plays one graphic at a time on the fixture's fixed frame clock and checks what its steps write
 * to the element, when the end is reported and what remains afterwards. The usual path is to build
 * steps, put them on a graphic, call the reset that writes the start values, start the run and
 * then tick frames by hand. Ends heard through Watch collect in the fixture's shared list, so a
 * test that plays several runs clears it between them. Timings rest on a tick of 0.125 s: a step
 * of 0.5 s moves a quarter of its way per tick.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ui_anim/tests/AnimationFixture.h"

namespace uianim_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// What one kind of step drives, read back as a number.
struct Drive {
  const char* name;
  std::function<void(AnimationStep&)> setUp;  // sets the kind, from and to
  // Reads one component only; for the scale entry that is y, which runs 0.5 to 2.5 while x stops
  // at 1.5, so a mix-up of axes shows.
  std::function<float(engine::Image*)> read;
  // Repeats the numbers that setUp puts on the step. The expected values are computed from these,
  // so both must be changed together.
  float from, to;
};

// Built once and handed out by reference. The entries cover the three alpha targets, the older
// switch that picks the canvas group without naming a target, scale and position. The renderer
// entry runs downwards, from 1 to 0, so easing is also checked for a falling value.
const std::vector<Drive>& Drives() {
  static const std::vector<Drive> drives = {
      {"colour alpha", [](AnimationStep& s) { s.type = Type::Alpha; s.alphaTarget = AlphaTarget::Color; s.alphaFrom = 0.2f; s.alphaTo = 1.0f; },
       [](engine::Image* i) { return i->color().a; }, 0.2f, 1.0f},
      {"renderer alpha", [](AnimationStep& s) { s.type = Type::Alpha; s.alphaTarget = AlphaTarget::CanvasRenderer; s.alphaFrom = 1.0f; s.alphaTo = 0.0f; },
       [](engine::Image* i) { return i->canvasRenderer().GetAlpha(); }, 1.0f, 0.0f},
      {"group alpha", [](AnimationStep& s) { s.type = Type::Alpha; s.alphaTarget = AlphaTarget::CanvasGroup; s.alphaFrom = 0.0f; s.alphaTo = 0.8f; },
       [](engine::Image* i) { return i->GetComponent<engine::CanvasGroup>()->alpha(); }, 0.0f, 0.8f},
      {"obsolete group switch", [](AnimationStep& s) { s.type = Type::Alpha; s.alphaApplyToCanvasGroup = true; s.alphaFrom = 0.0f; s.alphaTo = 1.0f; },
       [](engine::Image* i) { return i->GetComponent<engine::CanvasGroup>()->alpha(); }, 0.0f, 1.0f},
      {"scale", [](AnimationStep& s) { s.type = Type::Scale; s.scaleFrom = {0.5f, 0.5f, 1.0f}; s.scaleTo = {1.5f, 2.5f, 1.0f}; },
       [](engine::Image* i) { return i->transform()->localScale().y; }, 0.5f, 2.5f},
      {"anchored position", [](AnimationStep& s) { s.type = Type::AnchorPosition; s.anchorPositionFrom = {0, -100}; s.anchorPositionTo = {0, 300}; },
       [](engine::Image* i) { return i->rectTransform()->anchoredPosition().y; }, -100.0f, 300.0f},
  };
  return drives;
}

// Every entry is played with both easings and compared frame by frame. For the scale entry with
// the quadratic easing at progress 0.5, the share is 0.25 and the expected y is 0.5 + 2.0 * 0.25 =
// 1.0.
TEST_F(AnimationTest, EachKindOfStepEasesFromItsStartToItsEndOneValuePerFrame) {
  struct Easing {
    TweenfType kind;
    std::function<float(float)> e;  // the eased share of the way at a progress
  };
  const Easing easings[] = {
      {TweenfType::Linear, [](float p) { return p; }},
      {TweenfType::QuadraticEaseIn, [](float p) { return p * p; }},
  };
  for (const Drive& drive : Drives()) {
    for (const Easing& easing : easings) {
      SCOPED_TRACE(std::string(drive.name) + " easing " + std::to_string(static_cast<int>(easing.kind)));
      // The alpha type is a placeholder, since setUp sets the real one. The length must stay at
      // four ticks to fit the progress values below.
      AnimationStep step = Step(Type::Alpha, 0.5f);
      drive.setUp(step);
      step.tween = easing.kind;
      AnimationGraphic* g = Graphic(drive.name, {step});
      engine::Image* image = g->GetComponent<engine::Image>();
      g->ResetShow();
      EXPECT_FLOAT_EQ(drive.read(image), drive.from) << "a reset puts the element at the start";
      Watch(g, "g");
      g->Show(true);
      // Progress 0 is read before any tick, so the start value has to be in place as soon as Show
      // returns.
      for (float p : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_NEAR(drive.read(image), drive.from + (drive.to - drive.from) * easing.e(p), 1e-5) << "progress " << p;
        // Checked before the tick, also at progress 1: the end value stays on screen for a frame
        // before the end is reported.
        EXPECT_TRUE(ends.empty());
        engine.Tick();
      }
      EXPECT_EQ(EndNames(), std::vector<std::string>{"g.show"}) << "the frame after the end value";
      EXPECT_EQ(g->currentPlayingStack(), Stack::None);
      // The list outlives the graphic of this round, and the next round expects it to be empty.
      ends.clear();
    }
  }
}

// A colour fade writes all four channels, not just alpha. Two ticks into a 0.5 s fade from 0 to 1,
// alpha is 0.5.
TEST_F(AnimationTest, AColourFadeKeepsTheColourItStartedWith) {
  AnimationStep fade = Step(Type::Alpha, 0.5f);
  AnimationGraphic* g = Graphic("G", {fade});
  auto* image = g->GetComponent<engine::Image>();
  image->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
  g->ResetShow();
  EXPECT_EQ(image->color(), (engine::Color{1.0f, 0.5f, 0.25f, 0.0f})) << "the reset keeps red, green and blue";
  g->Show(true);
  engine.Tick();
  // Written between two ticks, so the next frame has to replace both the blue and the alpha of
  // 0.9.
  image->SetColor({0.0f, 0.0f, 1.0f, 0.9f});
  engine.Tick();
  EXPECT_EQ(image->color(), (engine::Color{1.0f, 0.5f, 0.25f, 0.5f})) << "the remembered colour overwrites a change";
}

// Steps A (waits, 0.25 s delay, 0.25 s), B (beside, 0.5 s) and C (waits, 0.125 s):
// the chain plans 0.625 s, B starts after A and ends at 1.0 s.
TEST_F(AnimationTest, TheRunEndsWhenItsLongestStepIsDoneAndPlansThatLength) {
  AnimationStep a = Step(Type::Scale, 0.25f, true, 0.25f);
  AnimationStep b = Step(Type::AnchorPosition, 0.5f, false);
  AnimationStep c = Step(Type::Alpha, 0.125f, true);
  AnimationGraphic* g = Graphic("G", {a, b, c});
  EXPECT_FLOAT_EQ(g->GetShowDuration(), 1.0f);
  // The steps went to the show stack; the hide stack is empty and so has no length.
  EXPECT_FLOAT_EQ(g->GetHideDuration(), 0.0f);
  g->ResetShow();
  Watch(g, "g");
  const double start = Now();
  g->Show(true);
  // Minus one means not seen yet, which no elapsed time can equal.
  double chainDone = -1, bDone = -1;
  // Twenty frames are 2.5 s, well past the planned second, so a run that fails to end cannot hang
  // the test.
  for (int frame = 0; frame < 20 && ends.empty(); ++frame) {
    engine.Tick();
    // The stack keeps the order the steps were given in: index 2 is C, the last of the chain, and
    // index 1 is B.
    if (chainDone < 0 && g->showStack[2].Done()) chainDone = Now() - start;
    if (bDone < 0 && g->showStack[1].Done()) bDone = Now() - start;
  }
  ASSERT_EQ(EndNames(), std::vector<std::string>{"g.show"});
  EXPECT_LT(chainDone, bDone) << "the chain is over before B";
  EXPECT_GE(bDone, 1.0) << "B started after A";
  EXPECT_LE(ends[0].time - start - bDone, kFrame) << "the end follows B's";
}

// A waiting step moves the chain on by its delay plus its length, while a step beside starts at
// the chain's current point and leaves it there. The result is the latest end. In "beside with a
// delay" the chain stands at 0.25, so the second step ends at 0.25 + 0.5 + 0.5 = 1.25.
TEST_F(AnimationTest, DurationsOfStacks) {
  struct Case {
    const char* name;
    std::vector<AnimationStep> steps;
    float planned;
  };
  const Case cases[] = {
      {"empty", {}, 0.0f},
      {"one waiting step with its delay", {Step(Type::Alpha, 0.5f, true, 0.25f)}, 0.75f},
      {"a chain", {Step(Type::Alpha, 0.5f), Step(Type::Scale, 0.25f)}, 0.75f},
      {"a long step beside", {Step(Type::Alpha, 2.0f, false), Step(Type::Scale, 0.25f)}, 2.0f},
      {"beside with a delay", {Step(Type::Scale, 0.25f), Step(Type::Alpha, 0.5f, false, 0.5f)}, 1.25f},
      {"beside but shorter", {Step(Type::Alpha, 0.125f, false), Step(Type::Scale, 1.0f)}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationGraphic* g = Graphic(c.name);
    g->hideStack = c.steps;
    EXPECT_FLOAT_EQ(g->GetHideDuration(), c.planned);
  }
}

TEST_F(AnimationTest, AHideRunSwitchesTheElementOffBeforeItsEndIsHeard) {
  AnimationGraphic* g = Graphic("G");
  g->hideStack = {Step(Type::Alpha, 0.25f)};
  // Starts as true, so a handler that is not called fails the test as well.
  bool activeAtEnd = true;
  g->onHide.Add([&](BaseAnimation* a) { activeAtEnd = a->gameObject()->activeSelf(); });
  g->ResetHide();
  g->Hide(true);
  StepSeconds(0.5);
  EXPECT_FALSE(activeAtEnd);
  EXPECT_FALSE(g->gameObject()->activeSelf());
  // Without the switch the element stays; a show switches it on again.
  g->disableSceneObjectOnHide = false;
  g->ResetShow();
  g->Show(true);
  // No frame has run since the show began, so the element must already be on when the call
  // returns.
  EXPECT_TRUE(g->gameObject()->activeSelf());
  g->ResetHide();
  g->Hide(true);
  StepSeconds(0.5);
  EXPECT_TRUE(g->gameObject()->activeSelf());
}

// Both steps drive the scale. Start values written in list order would leave the second step's
// 0.9, so the first step has to have the last word.
TEST_F(AnimationTest, AResetLeavesTheFirstStepsStartValueWhereStepsShareAProperty) {
  AnimationStep first = Step(Type::Scale, 0.25f);
  first.scaleFrom = {0.1f, 0.1f, 0.1f};
  AnimationStep second = Step(Type::Scale, 0.25f);
  second.scaleFrom = {0.9f, 0.9f, 0.9f};
  AnimationGraphic* g = Graphic("G", {first, second});
  g->ResetShow();
  EXPECT_EQ(g->transform()->localScale(), (Vector3{0.1f, 0.1f, 0.1f}));
}

// The start is the resting position plus the delta, 40 - 200 = -160, and the run ends back at the
// resting position.
TEST_F(AnimationTest, ADeltaStepCapturesTheRestingPositionOnceAtItsFirstReset) {
  AnimationStep slide = Step(Type::AnchorPosition, 0.25f);
  slide.anchorPositionIsDelta = true;
  slide.anchorPositionDelta = {0, -200};
  AnimationGraphic* g = Graphic("G", {slide});
  auto* rect = g->GetComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({10, 40});
  g->ResetShow();
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{10, -160}));
  g->Show(true);
  StepSeconds(0.5);
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{10, 40}));
  // Moves the element between runs. Capturing again would make the next start 500 - 200 = 300
  // instead of -160.
  rect->SetAnchoredPosition({500, 500});
  g->ResetShow();
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{10, -160})) << "the first resting position is kept";
  g->Show(true);
  StepSeconds(0.5);
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{10, 40}));
}

// Both steps last a second, yet the end comes after a single tick: a stack that was not reset is
// given up rather than played.
TEST_F(AnimationTest, AStackPlayedWithoutAResetSaysSoAndStillEnds) {
  AnimationGraphic* g = Graphic("G", {Step(Type::Alpha, 1.0f), Step(Type::Scale, 1.0f, false)});
  Watch(g, "g");
  g->Show(true);
  engine.Tick();
  EXPECT_TRUE(Logged("PLEASE RESET THE ANIMATION STACK BEFORE USE IT!"));
  EXPECT_EQ(EndNames(), std::vector<std::string>{"g.show"});
  // The run was started with true, which lists it and blocks input, so an entry left behind would
  // keep input off.
  EXPECT_TRUE(InputManager::IsInputEnabled()) << "the run is not left listed";
}

// Zero and negative lengths behave alike. The end value is there before any frame has run, but the
// end itself is heard only after the next tick.
TEST_F(AnimationTest, AStepWithoutLengthShowsItsEndValueAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    AnimationStep fade = Step(Type::Alpha, duration);
    fade.alphaTarget = AlphaTarget::CanvasGroup;
    AnimationGraphic* g = Graphic("G", {fade});
    auto* group = g->GetComponent<engine::CanvasGroup>();
    g->ResetShow();
    Watch(g, "g");
    g->Show(true);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    engine.Tick();
    EXPECT_EQ(EndNames(), std::vector<std::string>{"g.show"});
    ends.clear();
  }
}

// The first argument of Stop decides whether the end is reported. Half a second into a fade of one
// second leaves alpha at 0.5 either way.
TEST_F(AnimationTest, StopEndsTheRunWhereItIsAndReportsItOnlyWhenAsked) {
  AnimationStep fade = Step(Type::Alpha, 1.0f);
  fade.alphaTarget = AlphaTarget::CanvasGroup;
  AnimationGraphic* g = Graphic("G", {fade});
  auto* group = g->GetComponent<engine::CanvasGroup>();
  Watch(g, "g");
  for (bool report : {true, false}) {
    SCOPED_TRACE(report);
    ends.clear();
    g->ResetShow();
    g->Show(true);
    StepSeconds(0.5);
    g->Stop(report, true);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f) << "left at the last value";
    EXPECT_EQ(EndNames(), report ? std::vector<std::string>{"g.show"} : std::vector<std::string>{});
    EXPECT_EQ(g->currentPlayingStack(), Stack::None);
    // Longer than the half second that was left, so a run still going would have reached 1.0.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    // Asks for a report, so a stop that took an idle graphic for a running one would add an entry.
    g->Stop(true, true);
    EXPECT_EQ(ends.size(), report ? 1u : 0u) << "a stop while idle does nothing";
  }
}

// A handler must be present both when the run starts and when it ends. "early" is removed midway
// and "late" joins midway, so the first run reaches only "kept"; the second run finds "late" there
// from its start.
TEST_F(AnimationTest, TheEndReachesTheHandlersThereAtTheStartAndStillThere) {
  AnimationGraphic* g = Graphic("G", {Step(Type::Alpha, 0.25f)});
  std::vector<std::string> heard;
  auto early = g->onShow.Add([&](BaseAnimation*) { heard.push_back("early"); });
  g->onShow.Add([&](BaseAnimation*) { heard.push_back("kept"); });
  g->ResetShow();
  g->Show(true);
  g->onShow.Add([&](BaseAnimation*) { heard.push_back("late"); });
  g->onShow.Remove(early);
  StepSeconds(0.5);
  EXPECT_EQ(heard, std::vector<std::string>{"kept"});
  heard.clear();
  g->ResetShow();
  g->Show(true);
  StepSeconds(0.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"kept", "late"}));
}

// Show switches on the graphic's own flag, but the parent keeps it inactive in the hierarchy. The
// end is therefore reported inside the call, before any tick.
TEST_F(AnimationTest, AGraphicUnderAnInactiveParentEndsAtOnceAndHoldsNothing) {
  engine::Image* parent = Element("Parent");
  AnimationGraphic* g = Graphic("G", {Step(Type::Alpha, 1.0f)}, parent->transform());
  parent->gameObject()->SetActive(false);
  g->gameObject()->SetActive(false);
  Watch(g, "g");
  g->ResetShow();
  g->Show(true);
  EXPECT_TRUE(g->gameObject()->activeSelf());
  EXPECT_EQ(EndNames(), std::vector<std::string>{"g.show"});
  // Input requests take effect with a frame, so input is read only after one has passed.
  engine.Tick();
  EXPECT_TRUE(InputManager::IsInputEnabled());
  EXPECT_TRUE(AnimationManager::Instance()->playingAnimations().empty());
}

// With a time scale of 0 the unscaled run gets through its delay and fade, 0.75 s together, within
// the two seconds stepped. The scaled one stays at its start value and needs the scale restored
// before it can finish.
TEST_F(AnimationTest, UnscaledGraphicsRunWhileTheGameIsPaused) {
  AnimationStep fade = Step(Type::Alpha, 0.5f);
  fade.alphaTarget = AlphaTarget::CanvasGroup;
  fade.delay = 0.25f;
  AnimationGraphic* scaled = Graphic("Scaled", {fade});
  AnimationGraphic* unscaled = Graphic("Unscaled", {fade});
  unscaled->useUnscaledTime = true;
  Watch(scaled, "scaled");
  Watch(unscaled, "unscaled");
  engine::Time::SetTimeScale(0.0f);
  scaled->ResetShow();
  unscaled->ResetShow();
  scaled->Show(false);
  unscaled->Show(false);
  StepSeconds(2.0);
  EXPECT_EQ(EndNames(), std::vector<std::string>{"unscaled.show"});
  EXPECT_FLOAT_EQ(scaled->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
  engine::Time::SetTimeScale(1.0f);
  StepSeconds(1.0);
  EXPECT_EQ(EndNames(), (std::vector<std::string>{"unscaled.show", "scaled.show"}));
}

// The original is reset before it is copied, so anything it has already looked up on its own
// element exists when the copy is made. The copy must still find its own group.
TEST_F(AnimationTest, ACopiedGraphicDrivesItsOwnElement) {
  AnimationStep fade = Step(Type::Alpha, 0.25f);
  fade.alphaTarget = AlphaTarget::CanvasGroup;
  AnimationGraphic* g = Graphic("G", {fade});
  g->ResetShow();
  auto* copy = engine::Object::Instantiate(g, canvas->transform());
  // A value that is neither end of the fade, so a write by the copy to the original's group would
  // show.
  g->GetComponent<engine::CanvasGroup>()->SetAlpha(0.3f);
  copy->ResetShow();
  copy->Show(false);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(copy->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(g->GetComponent<engine::CanvasGroup>()->alpha(), 0.3f);
}

}  // namespace
}  // namespace uianim_test
