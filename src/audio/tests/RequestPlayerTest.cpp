/*
 * Runs EngineAudioPlayer against a small audio library and follows a request from Play until its
 * id is forgotten. Each test builds an AudioLibRig, loads clips and events into it and then, where
 * needed, makes a player, because Play looks names up in what the rig has loaded. An id and its
 * instance are checked apart: a request can stay registered while InstanceOf gives null. Timing
 * checks step the rig by frames of 1/64 s, so expected levels and deadlines are counted in whole
 * frames.
 */
#include <gtest/gtest.h>

#include "audio/events/EngineAudioEvent.h"
#include "audio/runtime/EngineAudioPlayer.h"
#include "AudioLibTestSupport.h"

namespace Vantorel::Audio {
namespace {

using engine::LogLevel;
using test::AudioLibRig;
using test::EventJson;
using test::LogCapture;

// Play returns this id when it refuses a request, as for an empty name or an id already in use.
constexpr uint64_t kNone = EngineAudioPlayer::kNoRequest;

// Each call makes a new object, so two calls give two separate players; the id test relies on
// that.
EngineAudioPlayer* MakePlayer() {
  return engine::GameObject::Create("Player")->AddComponent<EngineAudioPlayer>();
}

// Null when the id has no instance, and also when the instance is of another type, since
// dynamic_cast passes null through.
EngineAudioEvent* Live(EngineAudioPlayer* player, uint64_t id) {
  return dynamic_cast<EngineAudioEvent*>(player->InstanceOf(id));
}

TEST(RequestPlayerTest, BanksAreSearchedInOrderAndTheFirstHitPlays) {
  AudioLibRig rig;
  // The clip is kept so that the playing one can be compared by identity, not by name.
  auto click1 = rig.AddClip("click1", 0.5, 0.1f);
  rig.AddClip("click2", 0.5, 0.2f);
  rig.AddClip("loop", 1.0, 0.3f);
  rig.Initialize(test::Fixture("audio_group.json"), test::Fixture("banks.json"));
  EngineAudioPlayer* player = MakePlayer();

  EngineAudioEvent* click = Live(player, player->Play("click"));
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->clip, click1) << "both banks hold it: the first one's plays";
  EXPECT_EQ(click->audioSource->outputAudioMixerGroup(), *rig.group->busGroups.Find("bus:/SFX"));
  EXPECT_TRUE(click->IsPlaying());

  EngineAudioEvent* theme = Live(player, player->Play("theme"));
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->clip->name(), "loop") << "only the second bank has it";
  // The suffix shows that a copy of the template plays, not the template itself.
  EXPECT_EQ(theme->gameObject()->name(), "ThemeMusic(Clone)");
  EXPECT_EQ(theme->transform()->parent(), player->transform());
  EXPECT_FALSE(theme->IsOneShot());

  const uint64_t unused = player->Play("unused");
  EXPECT_TRUE(player->IsRegistered(unused));
  EXPECT_EQ(player->InstanceOf(unused), nullptr) << "an entry without a template plays nothing";

  engine::GameObject* other = engine::GameObject::Create("Follow");
  // std::nullopt lets the player draw the id. The transform becomes the instance's parent; without
  // one, the instance hangs under the player, as the theme above does.
  EngineAudioEvent* followed = Live(player, player->Play("click", std::nullopt, other->transform()));
  ASSERT_NE(followed, nullptr);
  EXPECT_EQ(followed->transform()->parent(), other->transform());
}

TEST(RequestPlayerTest, InitializeLogsEveryEntryOfEveryBank) {
  AudioLibRig rig;
  rig.AddClip("click1", 0.5, 0.1f);
  rig.AddClip("click2", 0.5, 0.2f);
  rig.AddClip("loop", 1.0, 0.3f);
  // The capture has to exist before Initialize, which writes the lines.
  LogCapture log;
  rig.Initialize(test::Fixture("audio_group.json"), test::Fixture("banks.json"));
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) {
    if (line.level == LogLevel::Debug) lines.push_back(line.message);
  }
  // The order of the entries is kept and repeats are not merged: click shows twice because both
  // banks hold it. An entry without a template is written as null.
  EXPECT_EQ(lines, (std::vector<std::string>{"click  click", "unused  null", "click  click", "theme  ThemeMusic"}));
}

TEST(RequestPlayerTest, IdsComeFromOneCounterInTheOrderDrawn) {
  AudioLibRig rig;
  rig.AddClip("a", 1.0, 0.5f);
  rig.InitializeEvents({{"a", EventJson("a")}});
  EngineAudioPlayer* player = MakePlayer();
  // The checks are relative to this id, so the counter may stand anywhere. If it is 10, the direct
  // draw gives 11, the second player 12, the given 1000 takes nothing, and the last Play gets 13.
  const uint64_t first = player->Play("a");
  const uint64_t drawn = EngineAudioPlayer::GetNextRequireId();
  const uint64_t second = MakePlayer()->Play("a");
  EXPECT_EQ(drawn, first + 1);
  EXPECT_EQ(second, first + 2) << "every player draws from the same counter";
  EXPECT_EQ(player->Play("a", uint64_t{1000}), 1000u) << "a given id is used as it is";
  EXPECT_EQ(MakePlayer()->Play("a"), first + 3) << "a given id draws nothing";
}

TEST(RequestPlayerTest, RefusedRequestsRegisterNothing) {
  AudioLibRig rig;
  rig.AddClip("a", 1.0, 0.5f);
  rig.InitializeEvents({{"a", EventJson("a")}});
  EngineAudioPlayer* player = MakePlayer();
  {
    LogCapture log;
    EXPECT_EQ(player->Play(""), kNone);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "audioEvent cannot be null!"));
    EXPECT_TRUE(player->instances.empty());
    player->Stop(kNone, true, 0);  // what callers keep: a no-op
  }
  {
    const uint64_t id = player->Play("a", uint64_t{77});
    // Opened after the first Play, so the error found can only come from the second one.
    LogCapture log;
    EXPECT_EQ(player->Play("a", uint64_t{77}), kNone);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already registered"));
    // The refusal neither replaces the running request nor adds an entry beside it.
    EXPECT_EQ(player->instances.size(), 1u);
    EXPECT_NE(Live(player, id), nullptr) << "the running request keeps its id";
  }
}

TEST(RequestPlayerTest, AMissingEventPlaysNothingButStaysRegisteredUntilStopped) {
  AudioLibRig rig;
  rig.InitializeEvents({});
  EngineAudioPlayer* player = MakePlayer();
  LogCapture log;
  const uint64_t id = player->Play("nowhere");
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "miss audio event nowhere"));
  // Time alone does not clear the id: there is no clip whose length could end the request, so the
  // caller has to stop it.
  rig.RunToTime(3);
  EXPECT_TRUE(player->IsRegistered(id));
  EXPECT_EQ(player->InstanceOf(id), nullptr);
  player->Stop(id, true, -1);
  EXPECT_FALSE(player->IsRegistered(id));
}

TEST(RequestPlayerTest, AOneShotIsForgottenAfterItsWholeLengthWhateverItsStartTime) {
  AudioLibRig rig;
  rig.AddClip("two", 2.0, 0.5f);
  rig.InitializeEvents({{"two", EventJson("two")}});
  EngineAudioPlayer* player = MakePlayer();
  rig.Frames(1);
  // Both deadlines below count from the game time of the Play.
  const double started = engine::Time::time();
  // Starting at 1.5 s leaves 0.5 s of the 2 s clip, yet the id is held for the full 2 s: still
  // there at 1.9, gone at 2.0.
  const uint64_t id = player->Play("two", std::nullopt, nullptr, 0, 1.5f);
  EngineAudioEvent* evt = Live(player, id);
  ASSERT_NE(evt, nullptr);
  EXPECT_FLOAT_EQ(evt->Time(), 1.5f) << "starts 1.5 s into its clip";
  // The handle turns empty when the object is destroyed, so it can be tested afterwards, when evt
  // would dangle.
  engine::Handle<engine::GameObject> object(evt->gameObject());
  rig.RunToTime(started + 1.9);
  EXPECT_TRUE(player->IsRegistered(id));
  rig.RunToTime(started + 2.0);
  EXPECT_FALSE(player->IsRegistered(id));
  rig.Frames(1);
  EXPECT_FALSE(object) << "the instance destroyed itself";
}

TEST(RequestPlayerTest, ALoopingEventStaysRegisteredUntilStopped) {
  AudioLibRig rig;
  rig.AddClip("loop", 0.5, 0.5f);
  rig.InitializeEvents({{"loop", EventJson("loop", true)}});
  EngineAudioPlayer* player = MakePlayer();
  const uint64_t id = player->Play("loop");
  // Four lengths of the 0.5 s clip: the expiry of a one-shot must not apply to a loop.
  rig.RunToTime(2.0);
  ASSERT_TRUE(player->IsRegistered(id));
  EXPECT_TRUE(Live(player, id)->IsPlaying());
  player->Stop(id, false, -1);
  EXPECT_FALSE(player->IsRegistered(id));
}

TEST(RequestPlayerTest, StopFadeRules) {
  struct Case {
    const char* name;
    // Decides first: when false, fadeOutTime is ignored, even above 0.
    bool fadeout;
    // A negative time means the event's own fade-out; 0 and above replace it.
    float fadeOutTime;
    double expectedFade;  // seconds until the source stops; 0: at once
  } cases[] = {
      {"fade-out on, time -1: the event's own 1 s", true, -1.0f, 1.0},
      {"fade-out on, time 0: at once", true, 0.0f, 0.0},
      {"fade-out on, time 0.5 replaces the own", true, 0.5f, 0.5},
      {"fade-out off, time -1: at once", false, -1.0f, 0.0},
      {"fade-out off, time 0.5: at once", false, 0.5f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioLibRig rig;
    rig.AddClip("loop", 1.0, 0.5f);
    // No fade-in, a fade-out of 1 s and a volume of 0.8, so the level at the stop is exactly 0.8.
    rig.InitializeEvents({{"loop", EventJson("loop", true, 0, 1.0, 0.8)}});
    EngineAudioPlayer* player = MakePlayer();
    const uint64_t id = player->Play("loop");
    rig.RunToTime(0.5);
    // Everything needed later is fetched before Stop, because the id is no longer registered after
    // it.
    EngineAudioEvent* evt = Live(player, id);
    engine::AudioSource* source = evt->audioSource;
    engine::Handle<engine::GameObject> object(evt->gameObject());
    player->Stop(id, c.fadeout, c.fadeOutTime);
    EXPECT_FALSE(player->IsRegistered(id));
    if (c.expectedFade == 0.0) {
      EXPECT_FALSE(source->isPlaying());
      rig.Frames(1);
      EXPECT_FALSE(object);
      continue;
    }
    // Linear from the level at the stop (0.8) down to 0; the first step lands in
    // the frame of the stop.
    const int frames = static_cast<int>(std::lround(c.expectedFade * 64));
    // For 1 s there are 64 steps. The stop made the first, so 31 more frames reach step 32: 0.8 *
    // (1 - 32/64) = 0.4.
    rig.Frames(frames / 2 - 1);
    EXPECT_NEAR(source->volume(), 0.4f, 1e-4);
    // This reaches the last step, where the source still counts as playing; the object goes one
    // frame later.
    rig.Frames(frames / 2);
    ASSERT_TRUE(object);
    EXPECT_TRUE(source->isPlaying());
    rig.Frames(1);
    EXPECT_FALSE(object);
  }
}

TEST(RequestPlayerTest, StoppingDuringTheFadeInFadesOutFromTheLevelReached) {
  AudioLibRig rig;
  rig.AddClip("loop", 1.0, 0.5f);
  rig.InitializeEvents({{"loop", EventJson("loop", true, 1.0, 1.0, 1.0)}});
  EngineAudioPlayer* player = MakePlayer();
  rig.Frames(1);
  const uint64_t id = player->Play("loop");
  engine::AudioSource* source = Live(player, id)->audioSource;
  // A fade-in of 1 s adds 1/64 a frame: the step at the play plus 12 frames give 13/64, about
  // 0.203.
  rig.Frames(12);
  const float reached = source->volume();
  EXPECT_NEAR(reached, 13.0f / 64, 1e-5) << "the fade's first step lands in the frame of the play";
  player->Stop(id, true, -1);
  // No frame passes between Stop and this read, so Stop itself must apply the first step, 63/64 of
  // the level reached.
  const float firstStep = source->volume();
  EXPECT_NEAR(firstStep, reached * (1.0f - AudioLibRig::kFrame), 1e-4);
  // Together with that first step this makes 32 of 64, half of the fade-out, so about 0.102 is
  // left.
  rig.Frames(31);
  EXPECT_NEAR(source->volume(), reached * 0.5f, 1e-4) << "halfway down after half the fade-out";
  EXPECT_LT(source->volume(), reached) << "the fade-in did not go on";
}

TEST(RequestPlayerTest, ARequestFadeInAboveZeroReplacesTheEventsOwn) {
  struct Case {
    const char* name;
    // Passing 0 does not switch the fade-in off; it leaves the event's own in force.
    float requestFadeIn;
    double expected;  // the fade-in used
  } cases[] = {{"above 0 replaces", 2.0f, 2.0}, {"0 keeps the own", 0.0f, 1.0}, {"-1 keeps the own", -1.0f, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioLibRig rig;
    rig.AddClip("loop", 1.0, 0.5f);
    rig.InitializeEvents({{"loop", EventJson("loop", true, 1.0, 0, 1.0)}});
    EngineAudioPlayer* player = MakePlayer();
    rig.Frames(1);
    const uint64_t id = player->Play("loop", std::nullopt, nullptr, 0, 0, {}, {}, c.requestFadeIn);
    engine::AudioSource* source = Live(player, id)->audioSource;
    // The first step lands in the frame of the play, so the fade spans its own
    // length minus one frame of game time.
    rig.Frames(static_cast<int>(std::lround(c.expected * 64 / 2)) - 1);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-4);
    // For 2 s the two runs are 63 and 64 frames, which with the step at the play make the 128
    // needed for full volume.
    rig.Frames(static_cast<int>(std::lround(c.expected * 64 / 2)));
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  }
}

TEST(RequestPlayerTest, ARequestStoppedDuringItsDelayLeavesNothing) {
  AudioLibRig rig;
  rig.AddClip("a", 1.0, 0.5f);
  rig.InitializeEvents({{"a", EventJson("a")}});
  EngineAudioPlayer* player = MakePlayer();
  const uint64_t id = player->Play("a", std::nullopt, nullptr, 0.5f);
  // The delay of 0.5 s is still running, so no instance exists yet. By 1.0 it would have ended,
  // and a request still pending would have left a child.
  rig.RunToTime(0.25);
  EXPECT_EQ(player->InstanceOf(id), nullptr);
  player->Stop(id, true, -1);
  rig.RunToTime(1.0);
  EXPECT_EQ(player->transform()->childCount(), 0);
}

TEST(RequestPlayerTest, AScheduledOneShotIsForgottenOnceItHasPlayedOnTheAudioClock) {
  AudioLibRig rig;
  rig.AddClip("a", 1.0, 0.5f);
  rig.InitializeEvents({{"a", EventJson("a")}});
  EngineAudioPlayer* player = MakePlayer();
  rig.Frames(2);
  // The start is given on the audio clock, but the end is checked in game time from the same
  // moment: 0.5 s of waiting plus a 1 s clip make 1.5 s.
  const double now = rig.audio().dspTime();
  const uint64_t id = player->Play("a", std::nullopt, nullptr, 0, 0, {}, {}, -1, now + 0.5);
  EXPECT_TRUE(Live(player, id)->IsPlaying()) << "waiting for its start counts as playing";
  const double t = engine::Time::time();
  rig.RunToTime(t + 1.5 - AudioLibRig::kFrame);
  EXPECT_TRUE(player->IsRegistered(id));
  rig.RunToTime(t + 1.5);
  EXPECT_FALSE(player->IsRegistered(id));
}

TEST(RequestPlayerTest, DisablingThePlayerStopsEveryRequestAtOnce) {
  AudioLibRig rig;
  rig.AddClip("loop", 1.0, 0.5f);
  // The long fade-out is there to be ignored: had it been used, both instances would still be
  // children one frame later.
  rig.InitializeEvents({{"loop", EventJson("loop", true, 0, 2.0)}});
  EngineAudioPlayer* player = MakePlayer();
  player->Play("loop");
  player->Play("loop");
  rig.Frames(2);
  player->gameObject()->SetActive(false);
  // The map is already empty when SetActive returns; the objects need one more frame to go.
  EXPECT_TRUE(player->instances.empty());
  rig.Frames(1);
  EXPECT_EQ(player->transform()->childCount(), 0) << "no fade-out of 2 s: gone at once";
}

}  // namespace
}  // namespace Vantorel::Audio
