/*
 * Runs the tween routines on an engine whose virtual clock moves 0.1 seconds per tick, and reads
 * the driven objects after each frame. A table describes each routine form by its start, its
 * target and how to run and read it, so that the parameterised tests put the forms through the
 * same timing checks. Separate tests cover when the start is read, overshoot, exact ends, stopping
 * and destroyed targets. Starting a routine runs its first step at once, so the start value is in
 * place before the first tick.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "tween/TweenfExtensions.h"
#include "tween/Tweenf.h"

namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::NextFrame;
using engine::RectTransform;
using engine::Routine;
using engine::RoutineHandle;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Values = std::vector<float>;

// Gives the tests a component on which to start routines, separate from the objects being tweened.
struct Host : engine::Component {};

// What the tweens drive, made afresh for each case.
struct Stage {
  Stage() {
    host = GameObject::Create("Host")->AddComponent<Host>();
    parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({100, 0, 0});  // world and local positions differ
    mover = GameObject::Create("Mover")->transform();
    // Passing false keeps the local values, so the mover takes on the parent's offset and its
    // world position starts at {100, 0, 0}, the start of the Move case.
    mover->SetParent(parent, false);
    rect = engine::UIFactory::CreateRect("Rect", nullptr);
    image = engine::UIFactory::CreateImage("Image", nullptr, {10, 10});
  }
  Host* host;
  Transform* parent;
  Transform* mover;
  RectTransform* rect;
  Image* image;
  float alpha = 0;  // behind a getter and a setter
  float value = 0;  // written by the callbacks
};

Values Of(Vector3 v) { return {v.x, v.y, v.z}; }
Values Of(Vector2 v) { return {v.x, v.y}; }
Values Of(Color c) { return {c.r, c.g, c.b, c.a}; }

// The sequence is taken by value, so the coroutine owns it across its waits; the stage is only
// pointed to and must outlive the routine.
Routine Consume(Stage* s, TweenfSequence sequence) {
  for (float e : sequence) {
    s->value = e;
    // This wait also follows the last element, so the loop learns that the sequence is over only
    // on the next resume. That is why this form is still running one frame after the others have
    // ended.
    co_await NextFrame{};
  }
}

// One routine form: it puts the start value in place, then starts a linear
// tween towards the target; the fire-and-forget forms answer no handle.
struct RoutineCase {
  const char* name;
  // Components are compared one by one, so start, target and the values read must have the same
  // length and order.
  Values start;
  Values target;
  // Must leave the start value in place and run the first step before returning, because the tests
  // read the stage straight afterwards.
  std::function<RoutineHandle(Stage&, float duration, bool ignoreTimeScale)> run;
  std::function<Values(Stage&)> read;
  bool endsOneFrameLater = false;  // a sequence is left at the request after its last element
  bool startsItself = false;       // answers no handle
};

void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

const TweenfType kLinear = TweenfType::Linear;

const RoutineCase kForms[] = {
    {"GetEnumerable", {0}, {1},
     [](Stage& s, float d, bool real) {
       // The sequence itself drives nothing; Consume turns it into a routine that stores each
       // element where the read function finds it.
       return s.host->StartRoutine(Consume(&s, Tweenf::GetEnumerable(d, kLinear, false, real)));
     },
     [](Stage& s) { return Values{s.value}; }, true},
    {"UpdateProgress", {0}, {1},
     [](Stage& s, float d, bool real) {
       return s.host->StartRoutine(
           Tweenf::Update([&s](float v) { s.value = v; }, d, kLinear, false, real));
     },
     [](Stage& s) { return Values{s.value}; }},
    {"UpdateFromTo", {2}, {10},
     [](Stage& s, float d, bool real) {
       return s.host->StartRoutine(
           Tweenf::Update([&s](float v) { s.value = v; }, d, 2, 10, kLinear, false, real));
     },
     [](Stage& s) { return Values{s.value}; }},
    {"Move", {100, 0, 0}, {1, 2, 3},
     [](Stage& s, float d, bool real) {
       // Moves in world space, which the read function must match. Read locally, the start would
       // be {0, 0, 0} and the difference from MoveLocal would go unnoticed.
       return s.host->StartRoutine(TweenfExtensions::Move(s.mover, {1, 2, 3}, d, kLinear, false, real));
     },
     [](Stage& s) { return Of(s.mover->position()); }},
    {"MoveLocal", {1, 1, 1}, {5, 6, 7},
     [](Stage& s, float d, bool real) {
       // The start must be set before the routine is started, since the first step reads it.
       s.mover->SetLocalPosition({1, 1, 1});
       return s.host->StartRoutine(
           TweenfExtensions::MoveLocal(s.mover, {5, 6, 7}, d, kLinear, false, real));
     },
     [](Stage& s) { return Of(s.mover->localPosition()); }},
    {"MoveLocalY", {1}, {9},
     [](Stage& s, float d, bool real) {
       s.mover->SetLocalPosition({0, 1, 0});
       return s.host->StartRoutine(TweenfExtensions::MoveLocalY(s.mover, 9, d, kLinear, false, real));
     },
     [](Stage& s) { return Values{s.mover->localPosition().y}; }},
    {"MoveAnchoredPosition", {0, 0}, {10, 20},
     [](Stage& s, float d, bool real) {
       return s.host->StartRoutine(
           TweenfExtensions::MoveAnchoredPosition(s.rect, {10, 20}, d, kLinear, false, real));
     },
     [](Stage& s) { return Of(s.rect->anchoredPosition()); }},
    {"MoveAnchoredPosition3D", {0, 0, 0}, {10, 20, 30},
     [](Stage& s, float d, bool real) {
       return s.host->StartRoutine(
           TweenfExtensions::MoveAnchoredPosition3D(s.rect, {10, 20, 30}, d, kLinear, false, real));
     },
     [](Stage& s) {
       // The first two components come from the anchored position and the depth from the local
       // position.
       Vector2 p = s.rect->anchoredPosition();
       return Values{p.x, p.y, s.rect->localPosition().z};
     }},
    {"Scale", {1, 1, 1}, {2, 3, 4},
     [](Stage& s, float d, bool real) {
       return s.host->StartRoutine(TweenfExtensions::Scale(s.mover, {2, 3, 4}, d, kLinear, false, real));
     },
     [](Stage& s) { return Of(s.mover->localScale()); }},
    {"CrossFadeColorRoutine", {0, 0, 0, 0}, {1, 0.5f, 0.25f, 1},
     [](Stage& s, float d, bool real) {
       s.image->SetColor({0, 0, 0, 0});
       // The two flags after the duration are ignoreTimeScale and whether alpha fades too. With
       // the second set, all four components follow the tween.
       return s.host->StartRoutine(TweenfExtensions::CrossFadeColor(
           s.image, {1, 0.5f, 0.25f, 1}, d, real, true, Tweenf::GetTweenFunction(kLinear, true)));
     },
     [](Stage& s) { return Of(s.image->color()); }},
    {"CrossFadeColor", {0, 0, 0, 0}, {1, 0.5f, 0.25f, 1},
     [](Stage& s, float d, bool real) {
       s.image->SetColor({0, 0, 0, 0});
       TweenfExtensions::CrossFadeColor(s.image, {1, 0.5f, 0.25f, 1}, d, real, true, kLinear);
       // This overload starts its own routine, so the case returns an empty handle, which never
       // reports running.
       return RoutineHandle();
     },
     [](Stage& s) { return Of(s.image->color()); }, false, true},
    {"CrossFadeAlphaRoutine", {1}, {0},
     [](Stage& s, float d, bool real) {
       return s.host->StartRoutine(TweenfExtensions::CrossFadeAlpha(
           s.image, 0, d, real, Tweenf::GetTweenFunction(kLinear, true)));
     },
     [](Stage& s) { return Values{s.image->canvasRenderer().GetAlpha()}; }},
    {"CrossFadeAlpha", {1}, {0},
     [](Stage& s, float d, bool real) {
       TweenfExtensions::CrossFadeAlpha(s.image, 0, d, real, kLinear);
       return RoutineHandle();
     },
     [](Stage& s) { return Values{s.image->canvasRenderer().GetAlpha()}; }, false, true},
    {"CrossFadeAlphaGetSet", {1}, {0.25f},
     [](Stage& s, float d, bool real) {
       // The getter is read at the first step, so the alpha must be 1 before the start. Both
       // lambdas refer to the stage, which must outlive the tween.
       s.alpha = 1;
       return s.host->StartRoutine(TweenfExtensions::CrossFadeAlpha(
           [&s] { return s.alpha; }, [&s](float a) { s.alpha = a; }, 0.25f, d, kLinear, false, real));
     },
     [](Stage& s) { return Values{s.alpha}; }},
};

std::string CaseName(const testing::TestParamInfo<RoutineCase>& info) { return info.param.name; }

// start + (target - start) x progress, as a linear tween writes it.
testing::Matcher<Values> At(const RoutineCase& c, float progress) {
  // One matcher per component, each allowing a few units of float rounding. For Scale at progress
  // 0.4, the y component is expected at 1 + (3 - 1) * 0.4 = 1.8.
  std::vector<testing::Matcher<float>> each;
  for (size_t i = 0; i < c.start.size(); ++i)
    each.push_back(testing::FloatEq(c.start[i] + (c.target[i] - c.start[i]) * progress));
  return testing::ElementsAreArray(each);
}

class TweenFormTest : public ::testing::TestWithParam<RoutineCase> {
 protected:
  // Declared before the stage, so the engine exists when the stage creates its objects and is
  // destroyed after the stage.
  Engine engine{std::make_unique<engine::VirtualClock>(0.1)};
  Stage stage;
};

// Elapsed times of 0, 0.1 and 0.2 give progress 0, 0.4 and 0.8. At 0.3 the duration is exceeded,
// so the target itself is written, and a further tick must change nothing.
TEST_P(TweenFormTest, QuarterSecondAtTenthSecondFramesEndsInTheFourthFrame) {
  const RoutineCase& c = GetParam();
  RoutineHandle handle = c.run(stage, 0.25f, false);
  std::vector<Values> seen = {c.read(stage)};
  for (int frame = 1; frame <= 4; ++frame) {
    engine.Tick();
    seen.push_back(c.read(stage));
    if (!c.startsItself) {
      // Routines end in the step that writes the target, at frame 3. The sequence form needs frame
      // 4 to find its end, and forms without a handle aren't asked.
      bool expectRunning = frame < 3 || (c.endsOneFrameLater && frame == 3);
      EXPECT_EQ(handle.IsRunning(), expectRunning) << "frame " << frame;
    }
  }
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_THAT(seen[0], At(c, 0.0f));
  EXPECT_THAT(seen[1], At(c, 0.4f));
  EXPECT_THAT(seen[2], At(c, 0.8f));
  EXPECT_THAT(seen[3], At(c, 1.0f));
  EXPECT_THAT(seen[4], At(c, 1.0f));
}

TEST_P(TweenFormTest, DurationWithoutAFiniteReciprocalAppliesTheEndAtOnce) {
  const RoutineCase& c = GetParam();
  // 0 and the tiniest durations would divide to infinity and ease to not a
  // number; a negative one never has time within it.
  for (float duration : {-1.0f, 0.0f, -0.0f, 1e-40f}) {
    SCOPED_TRACE(testing::Message() << "duration " << duration);
    // A new stage per duration restores the start values, so the target can't be left over from
    // the previous pass.
    Stage fresh;
    RoutineHandle handle = c.run(fresh, duration, false);
    EXPECT_THAT(c.read(fresh), At(c, 1.0f));
    // Ordinary forms finish inside the start call. The sequence form still waits after its only
    // element, and the empty handles of self-starting forms report false, as expected.
    EXPECT_EQ(handle.IsRunning(), c.endsOneFrameLater);
    engine.Tick();
    EXPECT_THAT(c.read(fresh), At(c, 1.0f));
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_P(TweenFormTest, TimeScaleZeroFreezesScaledTimeOnly) {
  const RoutineCase& c = GetParam();
  engine::Time::SetTimeScale(0);
  // A second stage lets the same form run on scaled and unscaled time side by side over the same
  // frames.
  Stage unscaled;
  c.run(stage, 0.25f, false);
  c.run(unscaled, 0.25f, true);
  for (int frame = 1; frame <= 5; ++frame) engine.Tick();
  EXPECT_THAT(c.read(stage), At(c, 0.0f));
  EXPECT_THAT(c.read(unscaled), At(c, 1.0f));
  // The frozen frames must not be caught up: after the scale returns to 1, one tick adds only 0.1
  // seconds, which is progress 0.4.
  engine::Time::SetTimeScale(1);
  engine.Tick();
  EXPECT_THAT(c.read(stage), At(c, 0.4f));
}

INSTANTIATE_TEST_SUITE_P(Forms, TweenFormTest, testing::ValuesIn(kForms), CaseName);

class TweenRoutineTest : public ::testing::Test {
 protected:
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick();
  }
  Engine engine{std::make_unique<engine::VirtualClock>(0.1)};
  Stage stage;
};

TEST_F(TweenRoutineTest, StartValueIsReadAtTheFirstStep) {
  stage.mover->SetLocalPosition({0, 0, 0});
  // Making the routine must not read the position yet. The move to 6 comes afterwards, and the
  // tween must start from there, giving 6 + 4 * 0.4 = 7.6 after one tick.
  Routine made = TweenfExtensions::MoveLocal(stage.mover, {10, 0, 0}, 0.25f, kLinear, false, false);
  stage.mover->SetLocalPosition({6, 0, 0});
  stage.host->StartRoutine(std::move(made));
  EXPECT_EQ(stage.mover->localPosition().x, 6.0f);
  Tick();
  EXPECT_FLOAT_EQ(stage.mover->localPosition().x, 6 + 4 * 0.4f);

  // Nested: the start is read when the enclosing routine reaches it.
  auto enclosing = [](Stage* s) -> Routine {
    // The start call runs to the first wait and the first tick to the second, so the scale tween
    // begins in the second tick, after the test has changed the scale to 3.
    co_await NextFrame{};
    co_await NextFrame{};
    co_await TweenfExtensions::Scale(s->mover, {5, 5, 5}, 0.25f, TweenfType::Linear, false, false);
    s->value = 1;
  };
  stage.mover->SetLocalScale({1, 1, 1});
  stage.host->StartRoutine(enclosing(&stage));
  Tick();
  stage.mover->SetLocalScale({3, 3, 3});
  Tick();
  EXPECT_EQ(stage.mover->localScale().x, 3.0f);
  // Progress 0.4, 0.8 and then the end. The enclosing routine resumes in the tick that writes the
  // end, without losing a frame.
  Tick(3);
  EXPECT_EQ(stage.mover->localScale().x, 5.0f);
  EXPECT_EQ(stage.value, 1.0f);  // the enclosing routine went on in the same step
}

TEST_F(TweenRoutineTest, MoveLocalYFollowsXAndZChangedByOthers) {
  stage.mover->SetLocalPosition({1, 0, 2});
  stage.host->StartRoutine(TweenfExtensions::MoveLocalY(stage.mover, 10, 0.25f, kLinear, false, false));
  const float ys[] = {4, 8, 10};
  for (int frame = 0; frame < 3; ++frame) {
    // Changes x and z before each tick but puts back the current y. Had the tween stored x and z
    // at its start, the next step would restore 1 and 2.
    stage.mover->SetLocalPosition({-5.0f * frame, stage.mover->localPosition().y, 7.0f * frame});
    Tick();
    Vector3 p = stage.mover->localPosition();
    EXPECT_EQ(p.x, -5.0f * frame) << frame;
    EXPECT_FLOAT_EQ(p.y, ys[frame]) << frame;
    EXPECT_EQ(p.z, 7.0f * frame) << frame;
  }
}

// The fourth argument after the image turns the alpha fade off, so the color's alpha must stay at
// 0.5 although the target has 1.
TEST_F(TweenRoutineTest, CrossFadeColorWithoutAlphaKeepsTheStartAlpha) {
  for (bool fireAndForget : {false, true}) {
    SCOPED_TRACE(fireAndForget ? "starts itself" : "routine");
    stage.image->SetColor({0, 0, 0, 0.5f});
    if (fireAndForget)
      TweenfExtensions::CrossFadeColor(stage.image, {1, 1, 1, 1}, 0.25f, false, false, kLinear);
    else
      stage.host->StartRoutine(TweenfExtensions::CrossFadeColor(
          stage.image, {1, 1, 1, 1}, 0.25f, false, false, Tweenf::GetTweenFunction(kLinear, true)));
    // Four ticks also let the first fade finish, so it can't write over the reset color of the
    // second pass.
    for (int frame = 0; frame < 4; ++frame) {
      EXPECT_EQ(stage.image->color().a, 0.5f) << frame;
      Tick();
    }
    EXPECT_EQ(stage.image->color(), Color(1, 1, 1, 0.5f));
  }
}

TEST_F(TweenRoutineTest, SelfStartingFadesUseTheUnclampedLookupAndLiveOnTheGraphic) {
  // Unclamped, a Back kind eases linearly: no dip above the start alpha.
  stage.image->canvasRenderer().SetAlpha(1);
  // The clamped BackEaseIn would give about -0.099 at progress 0.4, and so an alpha near 1.1. The
  // linear fallback gives 1 - 0.4 = 0.6.
  TweenfExtensions::CrossFadeAlpha(stage.image, 0, 0.25f, false, TweenfType::BackEaseIn);
  Tick();
  EXPECT_FLOAT_EQ(stage.image->canvasRenderer().GetAlpha(), 0.6f);
  // The routine belongs to the graphic: deactivating its object stops it there.
  stage.image->gameObject()->SetActive(false);
  // Three more ticks would have finished the fade, so an alpha still at 0.6 shows that it stopped.
  Tick(3);
  EXPECT_FLOAT_EQ(stage.image->canvasRenderer().GetAlpha(), 0.6f);
}

TEST_F(TweenRoutineTest, OvershootIsNotClampedAndUnclampedBackIsLinear) {
  // Written out separately so that the expected positions don't depend on the library under test.
  // At 0.4 it gives 0.36 * 0.0806 + 1, about 1.029.
  auto back = [](float t) {  // BackEaseOut from 0 to 1, written out
    t -= 1;
    return t * t * (2.70158f * t + 1.70158f) + 1;
  };
  stage.mover->SetLocalPosition({0, 0, 0});
  Transform* other = GameObject::Create("Other")->transform();
  stage.host->StartRoutine(
      TweenfExtensions::MoveLocal(stage.mover, {10, 0, 0}, 0.25f, TweenfType::BackEaseOut, false, false));
  // The same tween with the unclamped flag set, run beside the first for comparison: at progress
  // 0.4 it must be at 4, not near 10.29.
  stage.host->StartRoutine(
      TweenfExtensions::MoveLocal(other, {10, 0, 0}, 0.25f, TweenfType::BackEaseOut, true, false));
  Tick();
  EXPECT_FLOAT_EQ(stage.mover->localPosition().x, 10 * back(0.4f));
  EXPECT_GT(stage.mover->localPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(other->localPosition().x, 4.0f);
  Tick();
  EXPECT_FLOAT_EQ(stage.mover->localPosition().x, 10 * back(0.8f));
  // The third tick passes the duration, so both tweens land on 10 exactly, even the one that was
  // beyond it.
  Tick();
  EXPECT_EQ(stage.mover->localPosition().x, 10.0f);
  EXPECT_EQ(other->localPosition().x, 10.0f);
}

TEST_F(TweenRoutineTest, EndsExactlyOnTheEndValueThoughExpoMissesIt) {
  std::vector<float> seen;
  stage.host->StartRoutine(
      Tweenf::Update([&](float v) { seen.push_back(v); }, 0.25f, TweenfType::ExpoEaseOut, false, false));
  // Three ticks make four values, because the first is delivered by the start call.
  Tick(3);
  ASSERT_EQ(seen.size(), 4u);
  // ExpoEaseOut starts exactly at 0, since its power of two is 1 there; only its far end is
  // missed, and the closing value replaces it.
  EXPECT_EQ(seen.front(), 0.0f);
  EXPECT_EQ(seen.back(), 1.0f);

  // Elapsed time equal to the duration still eases: 0.1 + 0.1 is exactly 0.2 in
  // floats, so the third value is the formula's at progress 1, the fourth the end.
  seen.clear();
  stage.host->StartRoutine(
      Tweenf::Update([&](float v) { seen.push_back(v); }, 0.2f, TweenfType::ExpoEaseOut, false, false));
  Tick(3);
  EXPECT_EQ(seen, (std::vector<float>{0.0f, Tweenf::ExpoEaseOut(0, 1, 0.5f), 0.9990234375f, 1.0f}));

  std::vector<float> sequence;
  // No tick is needed: a negative duration has no eased element, so the loop sees the closing 1
  // and ends. An eased first element would have been 1/1024.
  for (float e : Tweenf::GetEnumerable(-1, TweenfType::ExpoEaseIn, false, false)) sequence.push_back(e);
  EXPECT_EQ(sequence, std::vector<float>{1.0f});
}

TEST_F(TweenRoutineTest, EachIterationOfASequenceStartsOver) {
  TweenfSequence sequence = Tweenf::GetEnumerable(0.25f, TweenfType::ExpoEaseIn, false, false);
  // Each begin() makes its own clock, so the second iterator starts at time 0 a frame later while
  // the first is already at progress 0.4.
  auto first = sequence.begin();
  EXPECT_EQ(*first, 1.0f / 1024);
  Tick();
  // The tick must come before the increment, because advancing adds the current frame's delta
  // time.
  ++first;
  EXPECT_FLOAT_EQ(*first, Tweenf::ExpoEaseIn(0, 1, 0.4f));
  auto again = sequence.begin();
  EXPECT_EQ(*again, 1.0f / 1024);
  Tick();
  ++again;
  EXPECT_FLOAT_EQ(*again, Tweenf::ExpoEaseIn(0, 1, 0.4f));
}

TEST_F(TweenRoutineTest, StoppedTweenLeavesItsLastValueAndDestroyedTargetEndsIt) {
  stage.mover->SetLocalPosition({0, 0, 0});
  RoutineHandle stopped = stage.host->StartRoutine(
      TweenfExtensions::MoveLocal(stage.mover, {10, 0, 0}, 0.25f, kLinear, false, false));
  Tick();
  // Stopping must neither jump to the target nor undo progress: one tick gave 4, and three more
  // leave it there.
  stage.host->StopRoutine(stopped);
  Tick(3);
  EXPECT_FLOAT_EQ(stage.mover->localPosition().x, 4.0f);

  RoutineHandle orphaned = stage.host->StartRoutine(
      TweenfExtensions::Scale(stage.mover, {2, 2, 2}, 0.25f, kLinear, false, false));
  // The host lives on, so only the loss of the tween's target can end this routine. The next tick
  // must notice it before the duration has passed.
  engine::Object::DestroyImmediate(stage.mover->gameObject());
  Tick();
  EXPECT_FALSE(orphaned.IsRunning());
}

}  // namespace
