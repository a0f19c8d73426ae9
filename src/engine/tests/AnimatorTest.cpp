/*
 * Drives animators by hand and checks three things: the state they are in, the values they write
 * to transforms and sprites, and the order of the state hooks. Most tests share a four-state
 * controller whose states each carry a recorder that appends to one log, so a test can compare the
 * whole sequence of hooks. The first Update of an animator enters its default state without
 * advancing time, so the tests spend one call on that before they count seconds. The last test
 * goes through Engine::Tick instead of calling Update itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "RenderTestSupport.h"
#include "TestSupport.h"

namespace engine {
namespace {

using P = AnimatorControllerParameterType;

// Records "<state>.<hook>" (with the normalized time for Update) of every animator.
class Recorder : public StateMachineBehaviour {
 public:
  // The log is borrowed: it must outlive each hook call, and one log takes the lines of several
  // recorders in call order.
  Recorder(std::string state, std::vector<std::string>* log) : state(std::move(state)), log(log) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { log->push_back(state + ".Enter"); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
    char t[32];
    // Two decimals keep the logged text stable against small float errors, so logs can be compared
    // as strings.
    std::snprintf(t, sizeof t, "%.2f", info.normalizedTime);
    log->push_back(state + ".Update " + t);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { log->push_back(state + ".Exit"); }
  std::string state;
  std::vector<std::string>* log;
};

// Builds a clip with one straight curve on one property, so the expected value at time t is from +
// (to - from) * t / length.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, AnimatedProperty property,
                                    float from, float to, bool loop = false, const char* path = "") {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->SetCurve(path, property, AnimationCurve::Linear(0, from, length, to));
  clip->set_length(length);
  clip->set_isLooping(loop);
  return clip;
}

// Idle (looping, x 0 -> 1 over 1 s) -"Open"-> Open (0.5 s, scale x 1 -> 2) -exit-> Close
// (0.5 s, scale x 2 -> 1) -exit-> Idle; Flash has a clip of length 0 and leaves at its end.
struct CardController {
  // The recorders keep this vector's address, so a CardController must stay where it was built; a
  // copy's states would still write to the first one's log.
  std::vector<std::string> log;
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Card");
  std::shared_ptr<AnimationClip> idle = Clip("Idle", 1, AnimatedProperty::PositionX, 0, 1, true);
  std::shared_ptr<AnimationClip> open = Clip("Open", 0.5f, AnimatedProperty::ScaleX, 1, 2);
  std::shared_ptr<AnimationClip> close = Clip("Close", 0.5f, AnimatedProperty::ScaleX, 2, 1);
  std::shared_ptr<AnimationClip> flash = Clip("Flash", 0, AnimatedProperty::PositionY, 3, 3);

  CardController() {
    controller->AddParameter("Open", P::Trigger);
    controller->AddParameter("Fast", P::Bool);
    controller->AddParameter("Level", P::Float);
    auto& base = controller->AddLayer("Base");
    // The order counts: Idle comes first and is the state animators begin in, and the clip list
    // test expects Open at index 1. Each state gets its own recorder, named after it.
    for (auto [name, clip] : {std::pair{"Idle", idle}, {"Open", open}, {"Close", close}, {"Flash", flash}}) {
      base.AddState(name, clip).AddStateMachineBehaviour<Recorder>(name, &log);
    }
    // Leaving Idle needs the trigger and no exit time, so it can happen at any point of the clip.
    // The three transitions below have no condition and fire when their state reaches normalized
    // time 1.
    base.FindState("Idle")->AddTransition("Open").conditions.push_back({AnimatorConditionMode::If, "Open", 0});
    base.FindState("Open")->AddTransition("Close").hasExitTime = true;
    base.FindState("Close")->AddTransition("Idle").hasExitTime = true;
    base.FindState("Flash")->AddTransition("Idle").hasExitTime = true;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  Animator* MakeAnimator(std::shared_ptr<RuntimeAnimatorController> controller, const char* name = "Card") {
    GameObject* go = GameObject::Create(name);
    auto* animator = go->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(std::move(controller));
    return animator;
  }
  // Finds the current state by trying known names, since the state info is asked by name here. A
  // test that adds a state with a new name must add it to this list, or it gets "?".
  static std::string StateOf(const Animator& a, int layer = 0) {
    for (const char* n : {"Idle", "Open", "Close", "Flash", "Wave", "Rest"}) {
      if (a.GetCurrentAnimatorStateInfo(layer).IsName(n)) return n;
    }
    return "?";
  }

  // Members are built in this order and destroyed in reverse, so the engine exists before the
  // controller and the log capture and goes after both.
  Engine engine;
  CardController card;
  test::LogCapture logged;
};

// The cast compares the hash as unsigned bits, because the check value has its top bit set and
// would be negative in a signed 32-bit integer.
TEST_F(AnimatorTest, StringToHashIsCrc32) {
  // The CRC-32 check value of "123456789" is 0xCBF43926.
  EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);
  EXPECT_EQ(Animator::StringToHash(""), 0);
}

TEST_F(AnimatorTest, TriggerStartsTransitionAndIsUsedUp) {
  Animator* a = MakeAnimator(card.controller);
  a->Update(0.1f);
  EXPECT_EQ(StateOf(*a), "Idle");
  a->SetTrigger("Open");
  EXPECT_EQ(StateOf(*a), "Idle") << "takes effect at the next evaluation";
  a->Update(0.1f);
  EXPECT_EQ(StateOf(*a), "Open");
  EXPECT_FALSE(a->GetBool("Open")) << "the transition used the trigger up";
  // A trigger nobody listens to now stays set until reset.
  a->SetTrigger(Animator::StringToHash("Open"));
  // Open has no transition that asks for the trigger, and at 0.1 s of 0.5 s it is not at its end,
  // so nothing consumes it.
  a->Update(0.1f);
  EXPECT_TRUE(a->GetBool("Open"));
  a->ResetTrigger("Open");
  EXPECT_FALSE(a->GetBool("Open"));
  // Unknown names and wrong kinds change nothing.
  a->SetTrigger("Nope");
  // "Open" is a trigger, so setting it as a bool is refused with a warning instead of arming it.
  a->SetBool("Open", true);
  EXPECT_FALSE(a->GetBool("Open"));
  EXPECT_TRUE(logged.Contains(LogLevel::Warning, "SetTrigger"));
  EXPECT_TRUE(logged.Contains(LogLevel::Warning, "SetBool"));
}

TEST_F(AnimatorTest, ExitTimeTransitionsAndCallbackOrder) {
  Animator* a = MakeAnimator(card.controller);
  a->Update(0.25f);                // Idle begins (no time passes in its first evaluation)
  a->Update(0.25f);                // Idle at 0.25
  a->SetTrigger("Open");
  a->Update(0.25f);                // Idle to Open at once
  for (int i = 0; i < 2; ++i) a->Update(0.25f);  // Open at 0.5, then 1.0 -> Close
  a->Update(0.25f);
  // An evaluation that changes state logs the exit and the enter but no Update: Open reaches 1.0
  // in the second loop pass and there is no "Open.Update 1.00". Close then starts at 0, and 0.25 s
  // of its 0.5 s gives 0.50.
  EXPECT_EQ(card.log, (std::vector<std::string>{
                          "Idle.Enter", "Idle.Update 0.25", "Idle.Exit", "Open.Enter",
                          "Open.Update 0.50", "Open.Exit", "Close.Enter", "Close.Update 0.50"}));
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.5f) << "Close halfway from 2 to 1";
  a->Update(0.25f);
  EXPECT_EQ(StateOf(*a), "Idle");
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.0f);
}

TEST_F(AnimatorTest, BehavioursAreSharedByAnimatorsOfOneController) {
  Animator* a = MakeAnimator(card.controller, "A");
  Animator* b = MakeAnimator(card.controller, "B");
  // One recorder per state makes four. They belong to the controller, so a behaviour must not keep
  // data about one particular animator in its fields.
  ASSERT_EQ(a->GetBehaviours<Recorder>().size(), 4u);
  EXPECT_EQ(a->GetBehaviours<Recorder>()[0], b->GetBehaviours<Recorder>()[0]);
  a->Update(0.1f);
  b->Update(0.1f);
  EXPECT_EQ(card.log, (std::vector<std::string>{"Idle.Enter", "Idle.Enter"}));
}

TEST_F(AnimatorTest, SpeedZeroScrubsWithPlay) {
  Animator* a = MakeAnimator(card.controller);
  a->set_speed(0);
  // At speed 0 the second passed to Update adds nothing, so the position comes from Play alone.
  // Idle loops, so 1.25 shows the pose of 0.25.
  struct Case {
    float normalized;
    float x;
  } cases[] = {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {1.25f, 0.25f} /* looping */};
  for (const Case& c : cases) {
    a->Play("Idle", -1, c.normalized);
    a->Update(1.0f);
    EXPECT_NEAR(a->transform()->localPosition().x, c.x, 1e-5) << c.normalized;
    a->Update(1.0f);
    EXPECT_NEAR(a->transform()->localPosition().x, c.x, 1e-5) << "stands still at speed 0";
  }
  // Playing another state while scrubbing runs its hooks.
  a->Play("Open", 0, 1.0f);
  // The evaluation after Play shows the requested pose even though Open is already at its end; the
  // exit transition is taken one evaluation later.
  a->Update(1.0f);
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.0f) << "the end state at once";
  EXPECT_EQ(card.log.back(), "Open.Enter");
  a->Update(1.0f);
  EXPECT_EQ(card.log.back(), "Close.Enter") << "at its end, Open leaves by exit time even at speed 0";
}

TEST_F(AnimatorTest, OverrideEntriesSetAndClearedByClipName) {
  auto over = std::make_shared<AnimatorOverrideController>(card.controller);
  Animator* a = MakeAnimator(over, "Camera");
  a->Update(0.5f);
  // The first Update entered Idle at 0, so this one brings it to 0.5 s of 1 s, which is x 0.5.
  a->Update(0.5f);
  EXPECT_NEAR(a->transform()->localPosition().x, 0.5f, 1e-5);

  auto shake = Clip("Shake", 2, AnimatedProperty::PositionX, 10, 12);
  over->Set("Idle", shake);
  EXPECT_EQ(over->Get("Idle"), shake);
  EXPECT_EQ((*over)["Idle"], shake);
  a->Play(0, -1, 0);  // state 0: the current one, from its start
  // The evaluation after a Play adds no time. If it did, x would be 10.5 here, a quarter of the
  // way from 10 to 12.
  a->Update(0.5f);
  EXPECT_NEAR(a->transform()->localPosition().x, 10, 1e-5) << "the replacement shows at once";
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 2.0f);
  EXPECT_EQ(over->animationClips().front(), shake) << "the clip list shows the replacement";
  EXPECT_EQ(StateOf(*a), "Idle");
  EXPECT_EQ(card.log, (std::vector<std::string>{"Idle.Enter", "Idle.Update 0.50"}))
      << "state 0 is not left and entered again";

  // Setting a null clip removes the entry, so the state falls back to the clip of the wrapped
  // controller and the count returns to 0.
  over->Set("Idle", nullptr);
  EXPECT_EQ(over->Get("Idle"), nullptr);
  EXPECT_EQ(over->overridesCount(), 0);
  a->Play(0, -1, 0.5f);
  a->Update(0);
  EXPECT_NEAR(a->transform()->localPosition().x, 0.5f, 1e-5) << "the own clip is back";
  EXPECT_EQ(over->animationClips().front(), card.idle);
}

TEST_F(AnimatorTest, PlayStateZeroBeforeAnyStateStartsTheDefault) {
  Animator* a = MakeAnimator(card.controller);
  // No state is current yet, so state 0 stands for the default state. The start time 0.5 is kept
  // and the 0.1 s of the next Update is not added to it.
  a->Play(0, -1, 0.5f);
  a->Update(0.1f);
  EXPECT_EQ(StateOf(*a), "Idle");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
  a->Play("Nowhere");
  a->Update(0.1f);
  EXPECT_EQ(StateOf(*a), "Idle") << "a state the layers lack is not played";
  EXPECT_TRUE(logged.Contains(LogLevel::Warning, "Animator.Play"));
}

TEST_F(AnimatorTest, ZeroLengthClipIsAtItsEndAtOnce) {
  Animator* a = MakeAnimator(card.controller);
  a->Update(0.1f);
  a->Play("Flash");
  a->Update(0.1f);
  EXPECT_EQ(StateOf(*a), "Flash");
  // Time divided by a length of 0 would not be a number, so such a clip reads exactly 1, which
  // also satisfies its exit-time transition in the next evaluation.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  EXPECT_FLOAT_EQ(a->transform()->localPosition().y, 3.0f) << "its pose is written once";
  a->Update(0.1f);
  EXPECT_EQ(card.log, (std::vector<std::string>{"Idle.Enter", "Idle.Exit", "Flash.Enter",
                                                "Flash.Exit", "Idle.Enter"}));
  EXPECT_EQ(StateOf(*a), "Idle");

  // Held in the state (no way out), it reads 1, never not-a-number.
  auto lone = std::make_shared<AnimatorController>("Lone");
  // This controller has a single state and no transitions, so the second Update evaluates Flash
  // again instead of leaving it.
  lone->AddLayer("Base").AddState("Flash", card.flash);
  Animator* b = MakeAnimator(lone, "B");
  b->Update(0.1f);
  b->Update(0.1f);
  AnimatorStateInfo info = b->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.normalizedTime, 1.0f);
  EXPECT_EQ(info.length, 0.0f);
  EXPECT_FLOAT_EQ(b->transform()->localPosition().y, 3.0f);
}

TEST_F(AnimatorTest, TransitionWithDurationCrossFades) {
  auto& base = card.controller->layers()[0];
  auto& slow = base.FindState("Idle")->AddTransition("Close");
  slow.duration = 0.2f;
  // The condition is strict: Level must exceed 0.5. It starts unset, so the first Update stays in
  // Idle.
  slow.conditions.push_back({AnimatorConditionMode::Greater, "Level", 0.5f});
  Animator* a = MakeAnimator(card.controller);
  a->Update(0.1f);
  a->SetFloat("Level", 1.0f);
  a->Update(0.1f);
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_EQ(StateOf(*a), "Idle");
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Close"));
  a->Update(0.1f);
  EXPECT_TRUE(a->IsInTransition(0));
  // Close has run 0.1 s of 0.5 s, so its scale is 2 - 0.2 = 1.8. Idle does not animate the scale,
  // and the value is not mixed with the resting 1 although the fade is half done.
  EXPECT_NEAR(a->transform()->localScale().x, 2.0f - 0.2f, 1e-4) << "half of Close at 0.1 s";
  a->Update(0.1f);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(StateOf(*a), "Close");
  // Close is entered when the fade begins, but Idle is left only when the 0.2 s are over. In
  // between both states get updates, with Idle's first; Close reads 0.20 and then 0.40 because its
  // clip lasts 0.5 s.
  EXPECT_EQ(card.log, (std::vector<std::string>{"Idle.Enter", "Close.Enter", "Idle.Update 0.10",
                                                "Idle.Update 0.20",
                                                "Close.Update 0.20", "Idle.Exit", "Close.Update 0.40"}));
}

TEST_F(AnimatorTest, LayerWeightsMixAndAnyStateTransitions) {
  auto& wave = card.controller->AddLayer("Wave", 0.5f);
  // Rest has no clip and is added first, so the layer starts there and leaves the base layer's
  // position as it is.
  wave.AddState("Rest");
  wave.AddState("Wave", Clip("Wave", 1, AnimatedProperty::PositionX, 10, 10, true));
  wave.AddAnyStateTransition("Wave").conditions.push_back({AnimatorConditionMode::If, "Fast", 0});
  Animator* a = MakeAnimator(card.controller);
  a->Update(0.5f);
  a->Update(0.5f);
  EXPECT_NEAR(a->transform()->localPosition().x, 0.5f, 1e-5) << "the resting layer animates nothing";
  a->SetBool("Fast", true);
  // An Update of 0 s evaluates conditions and poses without moving Idle on from x 0.5. The upper
  // layer at weight 0.5 then pulls x halfway to 10, to 5.25.
  a->Update(0.0f);
  EXPECT_EQ(StateOf(*a, 1), "Wave");
  EXPECT_NEAR(a->transform()->localPosition().x, 0.5f + (10 - 0.5f) * 0.5f, 1e-4);
  a->Update(0.0f);
  EXPECT_EQ(StateOf(*a, 1), "Wave") << "an any-state transition does not re-enter its own state";
  // At full weight the upper layer replaces the value of the base layer, so nothing of the 0.5 is
  // left.
  a->SetLayerWeight(1, 1.0f);
  a->Update(0.0f);
  EXPECT_NEAR(a->transform()->localPosition().x, 10, 1e-5);
  a->SetLayerWeight(0, 0.0f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
  EXPECT_EQ(a->layerCount(), 2);
}

TEST_F(AnimatorTest, KeysReachChildrenAlphaSpritesAndActive) {
  auto clip = std::make_shared<AnimationClip>("Show");
  clip->SetCurve("Body/Face", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 1, 1));
  // The infinite out tangent holds 0 up to the key at 0.5 s, so the badge switches in one step
  // instead of passing through values between 0 and 1.
  clip->SetCurve("Badge", AnimatedProperty::Active, AnimationCurve({Keyframe(0, 0, 0, INFINITY), Keyframe(0.5f, 1)}));
  auto first = test::SolidSprite({255, 0, 0, 255});
  auto second = test::SolidSprite({0, 255, 0, 255});
  // The keys are given out of time order on purpose of the check below: the sprite at 0.25 s must
  // be the first and at 0.75 s the second.
  clip->SetSpriteKeys("Body/Face", {{0.6f, second}, {0, first}});
  auto controller = std::make_shared<AnimatorController>("Show");
  controller->AddLayer("Base").AddState("Show", clip);
  Animator* a = MakeAnimator(controller, "Root");
  // The children are made after the animator got its controller, so the clip's paths must be
  // resolved no earlier than the first Update. A path lists child names from the animator's object
  // down, joined by slashes.
  GameObject* body = GameObject::Create("Body");
  body->transform()->SetParent(a->transform());
  GameObject* face = GameObject::Create("Face");
  face->transform()->SetParent(body->transform());
  auto* renderer = face->AddComponent<SpriteRenderer>();
  GameObject* badge = GameObject::Create("Badge");
  badge->transform()->SetParent(a->transform());

  a->Update(0);
  a->Update(0.25f);
  EXPECT_NEAR(renderer->color().a, 0.25f, 1e-5);
  EXPECT_EQ(renderer->sprite(), first);
  EXPECT_FALSE(badge->activeSelf());
  a->Update(0.5f);
  EXPECT_NEAR(renderer->color().a, 0.75f, 1e-5);
  EXPECT_EQ(renderer->sprite(), second);
  // The badge was inactive until now, so an inactive object must still receive its keys or it
  // could not be switched on again.
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FLOAT_EQ(clip->length(), 1.0f) << "the latest key";
}

TEST_F(AnimatorTest, ControllerClipListInStateOrder) {
  auto clips = card.controller->animationClips();
  ASSERT_EQ(clips.size(), 4u);
  EXPECT_EQ(clips[1], card.open);
  EXPECT_FLOAT_EQ(clips[1]->length(), 0.5f);
}

TEST_F(AnimatorTest, EvaluatesOncePerFrameWhileEnabled) {
  Animator* a = MakeAnimator(card.controller);
  // The first tick enters Idle at x 0 and the second moves it. The test asks for more than 0 and
  // no exact value, because it does not set how long a tick lasts.
  engine.Tick();
  engine.Tick();
  EXPECT_GT(a->transform()->localPosition().x, 0.0f);
  a->SetEnabled(false);
  float x = a->transform()->localPosition().x;
  engine.Tick();
  EXPECT_EQ(a->transform()->localPosition().x, x);
}

}  // namespace
}  // namespace engine
