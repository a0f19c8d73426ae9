/*
 * Runs the GameAudioManager facade, and the components and animator hooks that call it, in
 * simulated time. GameRig loads the events and the play list, then a test acts and compares two
 * views: the names in PlayingBGMList and the live requests in the players. The views differ by
 * design, since a music name stays listed after its sound has ended while the request of a
 * finished one-shot is gone. The rig's calls move game time on, so a check made before the next of
 * them sees the state the act itself left.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/events/EngineAudioEvent.h"
#include "audio/game/GameAudioManager.h"
#include "audio/playlist/AudioRandom.h"
#include "audio/settings/EngineAudioManager.h"
#include "audio/triggers/EngineAudioEmitter.h"
#include "audio/triggers/GameEventAudioPlayer.h"
#include "audio/triggers/MusicController.h"
#include "audio/triggers/PlayAnimation.h"
#include "audio/triggers/PlayAudio.h"
#include "audio/triggers/RandomSoundTrigger.h"
#include "audio/triggers/SecretSceneAnimAudioTrigger.h"
#include "audio/triggers/SpeechBubbleSkipEvent.h"
#include "audio/triggers/StopAudio.h"
#include "audio/triggers/TestPlayListPlayer.h"
#include "engine/anim/AnimatorController.h"
#include "foundation/util/events/EventCenter.h"
#include "AudioLibTestSupport.h"

namespace Lanternfall {
namespace {

using engine::LogLevel;
using Vantorel::Audio::AudioAssetReader;
using Vantorel::Audio::AudioPlayListCollection;
using Vantorel::Audio::EngineAudioEvent;
using Vantorel::Audio::EngineAudioManager;
using Vantorel::Audio::EngineAudioPlayer;
using Vantorel::Audio::EngineAudioEmitter;
using Vantorel::Audio::test::AudioLibRig;
using Vantorel::Audio::test::EventJson;
using Vantorel::Audio::test::LogCapture;
using Names = std::vector<std::string>;

constexpr uint64_t kNone = EngineAudioPlayer::kNoRequest;

// The facade over events A to D (the fixture's play list "Theme"), a looping "bgm"
// with a fade-out of its own, a one-shot "voice" of 0.5 s and a one-shot "sfx".
class GameRig : public AudioLibRig {
 public:
  // AddClip takes a length in seconds and a constant sample level. The lengths matter to the
  // tests: "sfx" (0.25 s) and "voice" (0.5 s) must be over after a wait of one second, while "bgm"
  // (1 s) outlasts its clip because its event loops.
  GameRig() {
    AddClip("A", 1, 0.1f);
    AddClip("B", 2, 0.2f);
    AddClip("C", 1, 0.3f);
    AddClip("D", 1, 0.4f);
    AddClip("bgm", 1, 0.05f);
    AddClip("voice", 0.5, 0.06f);
    AddClip("sfx", 0.25, 0.07f);
    // For "bgm", true makes the event loop and the 3 is its own fade-out in seconds. A stop with a
    // fade of 0 has to override that 3, which is why it is not left at zero.
    InitializeEvents({{"A", EventJson("A")},
                      {"B", EventJson("B")},
                      {"C", EventJson("C")},
                      {"D", EventJson("D")},
                      {"bgm", EventJson("bgm", true, 0, 3)},
                      {"voice", EventJson("voice")},
                      {"sfx", EventJson("sfx")}});
    // Has to happen before a test calls PlayBGM("Theme"), as "Theme" is a play list in this
    // collection and not one of the events above.
    AudioPlayListCollection::SetCurrent(
        AudioAssetReader::ReadPlayListCollection(Vantorel::Audio::test::FixtureJson("playlists.json")));
    facade = GameAudioManager::Instance();
  }
  // Live requests of an event name.
  int Requests(const std::string& name) {
    // Looks at the event player's table, not at the tracked music, so it also counts sound
    // effects. A play list shows up here under the events of its items, not under its own name.
    // The comparison adds 1 or 0 per request.
    int n = 0;
    for (const auto& [id, data] : facade->audioPlayer->instances) n += data.audioEvent == name;
    return n;
  }
  // Not owned: it points at the singleton that Instance() returned.
  GameAudioManager* facade;
};

// Both players and the listener live on the facade's own GameObject. The play list player must
// share the facade's EngineAudioPlayer, because the tests below look up the requests of a list's
// items in facade->audioPlayer.
TEST(GameAudioTest, InstanceCarriesItsPlayersAndTheListener) {
  GameRig rig;
  engine::GameObject* o = rig.facade->gameObject();
  EXPECT_EQ(o->name(), "GameAudioManager");
  EXPECT_NE(o->GetComponent<EngineAudioPlayer>(), nullptr);
  EXPECT_NE(o->GetComponent<Vantorel::Audio::AudioPlayListPlayer>(), nullptr);
  EXPECT_NE(o->GetComponent<engine::AudioListener>(), nullptr);
  EXPECT_EQ(rig.facade->audioListPlayer->audioPlayer, rig.facade->audioPlayer);
  EXPECT_EQ(GameAudioManager::Instance(), rig.facade);
}

TEST(GameAudioTest, ThePlayingListFollowsPlayStopAndStopAll) {
  GameRig rig;
  GameAudioManager* a = rig.facade;
  // The rows run in order on one facade, so each expected list includes what the earlier rows left
  // behind. Moving or removing a row changes the expectations after it. The last row shows that
  // StopAll also clears the tracking, since a name still tracked would be refused.
  struct Step {
    const char* name;
    std::function<void()> act;
    Names playing;
  } steps[] = {
      {"music as an event", [&] { a->PlayBGM("bgm", 0); }, {"bgm"}},
      {"music as a play list", [&] { a->PlayBGM("Theme", 2); }, {"bgm", "Theme"}},
      {"a voice line", [&] { a->PlayBGM("voice", 0); }, {"bgm", "Theme", "voice"}},
      {"the voice has ended by itself", [&] { rig.RunToTime(engine::Time::time() + 1); }, {"bgm", "Theme", "voice"}},
      {"stop of a name not playing", [&] { a->StopBGM("nope", 0); }, {"bgm", "Theme", "voice"}},
      {"the voice stopped", [&] { a->StopBGM("voice", 0); }, {"bgm", "Theme"}},
      {"a music name missing from the banks is still tracked", [&] { a->PlayBGM("nowhere", 0); },
       {"bgm", "Theme", "nowhere"}},
      {"stop all", [&] { a->StopAll(); }, {}},
      {"the same name again after stop all", [&] { a->PlayBGM("bgm", 0); }, {"bgm"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    // Compares order as well as content: names are expected in the order in which they were
    // started.
    EXPECT_EQ(a->PlayingBGMList(), s.playing);
  }
}

// A second PlayBGM of a tracked name must neither restart nor double the sound, so the request
// count stays 1 and the id stays the same.
TEST(GameAudioTest, PlayingTrackedMusicAgainIsAnErrorAndChangesNothing) {
  GameRig rig;
  rig.facade->PlayBGM("bgm", 0);
  // Copied out of the table, so that the check at the end compares with the old id and not with
  // whatever the entry holds by then.
  const uint64_t id = *rig.facade->bgmInstance.Find("bgm");
  // Created after the first PlayBGM, so the message it finds comes from the second.
  LogCapture log;
  rig.facade->PlayBGM("bgm", 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bgm bgm is already playing !"));
  EXPECT_EQ(rig.Requests("bgm"), 1);
  EXPECT_EQ(*rig.facade->bgmInstance.Find("bgm"), id);
}

// The 2 s passed to PlayBGM do not reach the first item, whose fadeInTime stays at -1, the value
// for no fade-in. The 1.5 s passed to StopBGM do reach the item that is playing.
TEST(GameAudioTest, APlayListStartsWithoutAFadeAndStopsWithTheFadeGiven) {
  GameRig rig;
  rig.Frames(1);
  rig.facade->PlayBGM("Theme", 2.0f);
  const uint64_t list = *rig.facade->bgmInstance.Find("Theme");
  // Points into the player's own entry, so the ids read through it follow the list as it moves on.
  // StopBGM removes that entry, so data must not be read after the stop.
  const auto* data = rig.facade->audioListPlayer->Find(list);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(rig.facade->audioPlayer->instances.at(data->curAudioReqId).fadeInTime, -1.0f)
      << "the facade starts play lists without a fade-in";
  rig.RunToTime(engine::Time::time() + 0.5);
  // Taken while the entry exists. Half a second in, one request is sounding and the following one
  // is already scheduled, and the stop treats them differently: the first fades, the second is
  // dropped.
  const uint64_t current = data->curAudioReqId, next = data->nextAudioReqId;
  EngineAudioEvent* playing = dynamic_cast<EngineAudioEvent*>(rig.facade->audioPlayer->InstanceOf(current));
  ASSERT_NE(playing, nullptr);
  rig.facade->StopBGM("Theme", 1.5f);
  EXPECT_EQ(playing->fadeOutTime, 1.5f);
  EXPECT_TRUE(playing->IsPlaying()) << "fading out";
  EXPECT_FALSE(rig.facade->audioPlayer->IsRegistered(next)) << "the scheduled item is dropped";
  EXPECT_EQ(rig.facade->audioListPlayer->Find(list), nullptr);
}

// Unlike a play list, a single event gets the fade-in given to PlayBGM: 2.0 arrives unchanged in
// fadeInTime. A fade-out of 0 is likewise taken literally and does not fall back to the 3 s of the
// event.
TEST(GameAudioTest, MusicAsAnEventTakesTheFadeInGiven) {
  GameRig rig;
  rig.facade->PlayBGM("bgm", 2.0f);
  auto* evt = rig.facade->audioPlayer->InstanceOf(*rig.facade->bgmInstance.Find("bgm"));
  ASSERT_NE(evt, nullptr);
  EXPECT_EQ(evt->fadeInTime, 2.0f);
  rig.facade->StopBGM("bgm", 0);
  EXPECT_FALSE(evt->IsPlaying()) << "a fade-out of 0 stops at once, whatever the event's own 3 s";
}

// Checks StopAll in the rendered samples as well as in the tables, with a play list and a looping
// effect sounding together.
TEST(GameAudioTest, StopAllSilencesAtOnceAndNoLaterItemStarts) {
  GameRig rig;
  int64_t stopped = 0;
  rig.InFrame([&] {
    rig.facade->PlayBGM("Theme", 0);
    rig.facade->PlayLoopSFX("bgm", 0);
  });
  // By now the list is in its second item and has a later one scheduled, so StopAll has to deal
  // with a sounding request and a waiting one.
  rig.RunToTime(engine::Time::time() + 1.5);
  rig.InFrame([&] {
    // Read in the same frame as StopAll and before it, so this is the index of the first sample
    // that must be silent.
    stopped = rig.audio().framesRendered();
    rig.facade->StopAll();
  });
  EXPECT_TRUE(rig.facade->audioPlayer->instances.empty());
  EXPECT_TRUE(rig.facade->audioListPlayer->instances.empty());
  // Long enough to pass the moment when the scheduled item would have started, so a request that
  // survived would show up in the table or in the mix.
  rig.RunToTime(engine::Time::time() + 4);
  EXPECT_TRUE(rig.facade->audioPlayer->instances.empty()) << "nothing more was started";
  auto mix = rig.Finish();
  ASSERT_GT(mix.left.size(), static_cast<size_t>(stopped));
  // The sample just before the stop must be audible, or the silence after it would prove nothing.
  EXPECT_NE(mix.left[static_cast<size_t>(stopped) - 1], 0.0f);
  // ASSERT rather than EXPECT ends the test at the first wrong sample instead of reporting
  // thousands of them.
  for (size_t i = static_cast<size_t>(stopped); i < mix.left.size(); ++i) ASSERT_EQ(mix.left[i], 0.0f) << i;
}

// Neither the one-shot nor the looping effect enters PlayingBGMList, so StopBGM by name is no way
// to end a loop. The caller has to keep the id from PlayLoopSFX and pass it to StopLoopSFX.
TEST(GameAudioTest, SoundEffectsAreNotTracked) {
  GameRig rig;
  rig.Frames(1);
  rig.facade->PlaySFX("sfx", 0.1f, 0);
  EXPECT_TRUE(rig.facade->PlayingBGMList().empty());
  ASSERT_EQ(rig.Requests("sfx"), 1);
  const uint64_t loop = rig.facade->PlayLoopSFX("bgm", 0);
  EXPECT_NE(loop, kNone);
  rig.RunToTime(engine::Time::time() + 2);
  EXPECT_EQ(rig.Requests("sfx"), 0) << "the one-shot ended by itself";
  EXPECT_TRUE(rig.facade->audioPlayer->IsRegistered(loop));
  rig.facade->StopLoopSFX(loop, 0);
  EXPECT_FALSE(rig.facade->audioPlayer->IsRegistered(loop));
}

// Muting through the facade must take the music parameter down along with the master one: both go
// from 0 dB at volume 1 to -80 dB, and unmuting brings the music back to 0.
TEST(GameAudioTest, MuteIsTheMainGroups) {
  GameRig rig;
  auto settings = std::make_shared<Vantorel::Audio::AudioSettings>();
  // The first element fixes the tuple type, which lets the second be written with braces alone.
  for (auto [name, bus, param] : {std::tuple{"main", "bus:/", "MasterVolume"}, {"music", "bus:/Music", "MusicVolume"}}) {
    auto g = std::make_shared<Vantorel::Audio::AudioSettings::AudioGroupData>();
    g->name = name;
    g->bus = bus;
    g->volumeParamName = param;
    g->volume = 1.0f;
    settings->settings.push_back(g);
  }
  rig.Initialize(Vantorel::Audio::test::Fixture("audio_group.json"), R"({"banks":[]})");
  EngineAudioManager::Instance()->InitializeSettings(settings, false);
  std::shared_ptr<engine::AudioMixer> mixer;
  ASSERT_TRUE(rig.group->TryGetBus("bus:/", mixer));
  EXPECT_FALSE(rig.facade->IsMute());
  rig.facade->SetIsMute(true);
  EXPECT_TRUE(rig.facade->IsMute());
  for (const char* param : {"MasterVolume", "MusicVolume"}) {
    // Starts at a value other than the expected -80, so a GetFloat that wrote nothing could not
    // pass. The db below starts at -1 for the same reason, as 0 is expected there.
    float db = 0;
    ASSERT_TRUE(mixer->GetFloat(param, db));
    EXPECT_EQ(db, -80.0f) << param;
  }
  rig.facade->SetIsMute(false);
  float db = -1;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
  EXPECT_EQ(db, 0.0f);
}

// Each row gives the moments for playing and stopping, then the tracked music after the object was
// enabled and after it was disabled. In the row where both moments are ObjectEnable the list ends
// up empty, which requires the play to be handled before the stop; the other way round "bgm" would
// remain.
TEST(GameAudioTest, TheEmitterPlaysAndStopsAtItsMoments) {
  using M = EngineAudioEmitter::EmitterGameEvent;
  struct Case {
    const char* name;
    M play, stop;
    bool isSFX;
    Names afterEnable, afterDisable;
    // Stays 1 in the sound effect row because the emitter does not apply its stop moment to
    // effects; the one-shot is still live as no frame has run.
    int sfxAfterDisable;
  } cases[] = {
      {"music on enable, stopped on disable", M::ObjectEnable, M::ObjectDisable, false, {"bgm"}, {}, 0},
      {"a sound effect is never stopped", M::ObjectEnable, M::ObjectDisable, true, {}, {}, 1},
      {"the same moment starts and stops at once", M::ObjectEnable, M::ObjectEnable, false, {}, {}, 0},
      {"None never matches", M::None, M::None, false, {}, {}, 0},
      {"music on disable", M::ObjectDisable, M::None, false, {}, {"bgm"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row, so that music left playing by one row does not count in the next.
    GameRig rig;
    engine::GameObject* o = engine::GameObject::Create("Emitter");
    // The object is inactive while the emitter is added and filled in. Otherwise the enable moment
    // would pass before the event name and moments were set.
    o->SetActive(false);
    auto* e = o->AddComponent<EngineAudioEmitter>();
    e->evtName = c.isSFX ? "sfx" : "bgm";
    e->isSFX = c.isSFX;
    e->playEvent = c.play;
    e->stopEvent = c.stop;
    o->SetActive(true);
    EXPECT_EQ(rig.facade->PlayingBGMList(), c.afterEnable);
    o->SetActive(false);
    EXPECT_EQ(rig.facade->PlayingBGMList(), c.afterDisable);
    EXPECT_EQ(rig.Requests("sfx"), c.sfxAfterDisable);
    // The length of the expected list doubles as the request count: 0 where the music was stopped,
    // 1 for "music on disable".
    if (!c.isSFX) EXPECT_EQ(rig.Requests("bgm"), static_cast<int>(c.afterDisable.size())) << "stopped at once";
  }
}

// Here the object is active from the start, which is fine because the start moment comes only with
// the first frame, after the fields are set. Destroy is deferred too, so a frame has to run before
// the music is expected to be gone.
TEST(GameAudioTest, TheEmitterHearsStartAndDestroy) {
  using M = EngineAudioEmitter::EmitterGameEvent;
  GameRig rig;
  auto* e = engine::GameObject::Create("Emitter")->AddComponent<EngineAudioEmitter>();
  e->evtName = "bgm";
  e->playEvent = M::ObjectStart;
  e->stopEvent = M::ObjectDestroy;
  EXPECT_TRUE(rig.facade->PlayingBGMList().empty());
  rig.Frames(1);
  EXPECT_EQ(rig.facade->PlayingBGMList(), Names{"bgm"});
  engine::Object::Destroy(e->gameObject());
  rig.Frames(1);
  EXPECT_TRUE(rig.facade->PlayingBGMList().empty());
}

// A listed sound plays when a published event has the same three numbers: (1, 2, 3) plays "voice",
// (1, 2, 4) plays nothing.
TEST(GameAudioTest, GameEventSoundsAreHeardOncePerEnabling) {
  GameRig rig;
  engine::GameObject* o = engine::GameObject::Create("Bubble");
  // Kept inactive until the event list is filled, as listening begins with the enabling.
  o->SetActive(false);
  auto* p = o->AddComponent<GameEventAudioPlayer>();
  p->events.push_back({SpeechBubbleSkipEvent(), "sfx"});
  p->events.push_back({GameEvent(1, 2, 3), "voice"});
  o->SetActive(true);
  auto& bus = Vantorel::Events::EventCenter::Instance();
  SpeechBubbleSkipEvent skip;
  // Pins the triple by which the skip event is matched; a change to one of these numbers would
  // break the match with events listed elsewhere under the old ones.
  EXPECT_EQ(skip.eventId, 10000);
  EXPECT_EQ(skip.operateId, 100001);
  EXPECT_EQ(skip.operateResult, 0);
  // The counts are running totals. No frame runs between the rows, so the one-shots do not end and
  // each sound heard adds one. After enabling again sfx goes from 1 to 2, not 3, which shows that
  // the first subscription was dropped on disable.
  struct Step {
    const char* name;
    std::function<void()> act;
    int sfx, voice;
  } steps[] = {
      {"the speech bubble's skip, delivered to its base class", [&] { bus.Publish(nullptr, skip, true); }, 1, 0},
      {"another listed triple", [&] { GameEvent e(1, 2, 3); bus.Publish(nullptr, e, true); }, 1, 1},
      {"a triple not listed", [&] { GameEvent e(1, 2, 4); bus.Publish(nullptr, e, true); }, 1, 1},
      {"disabled: nothing heard", [&] { o->SetActive(false); bus.Publish(nullptr, skip, true); }, 1, 1},
      {"enabled again: heard once", [&] { o->SetActive(true); bus.Publish(nullptr, skip, true); }, 2, 1},
      {"destroyed: nothing heard", [&] { engine::Object::DestroyImmediate(o); bus.Publish(nullptr, skip, true); }, 2, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(rig.Requests("sfx"), s.sfx);
    EXPECT_EQ(rig.Requests("voice"), s.voice);
  }
}

// Idle -"Go"-> Show -"Back"-> Idle, the hooks on Show.
struct HookedController {
  std::shared_ptr<engine::AnimatorController> controller = std::make_shared<engine::AnimatorController>("Hooks");
  // Kept as members so that a test can change a hook or call it directly after the controller is
  // built.
  std::shared_ptr<PlayAudio> music, sfxOnExit;
  std::shared_ptr<StopAudio> stop;
  HookedController() {
    using engine::AnimatorConditionMode;
    using engine::AnimatorControllerParameterType;
    controller->AddParameter("Go", AnimatorControllerParameterType::Trigger);
    controller->AddParameter("Back", AnimatorControllerParameterType::Trigger);
    auto& base = controller->AddLayer("Base");
    // Names "Show" before that state is added, so transitions are given by state name and the
    // order of the AddState calls is free in this respect.
    base.AddState("Idle").AddTransition("Show").conditions.push_back({AnimatorConditionMode::If, "Go", 0});
    auto& show = base.AddState("Show");
    show.AddTransition("Idle").conditions.push_back({AnimatorConditionMode::If, "Back", 0});
    // The moment is left at its default, which the test below shows to be the entering of the
    // state. The other two hooks set OnStateExit explicitly.
    music = show.AddStateMachineBehaviour<PlayAudio>();
    music->eventName = "bgm";
    music->isSFX = false;
    sfxOnExit = show.AddStateMachineBehaviour<PlayAudio>();
    sfxOnExit->eventName = "sfx";
    sfxOnExit->when = StateWhen::OnStateExit;
    stop = show.AddStateMachineBehaviour<StopAudio>();
    stop->eventName = "bgm";
    stop->when = StateWhen::OnStateExit;
  }
};

// PlayAnimation.Play only sets the trigger of the given name; the transition and its hooks run in
// the animator's next Update. That is why each Play is followed by an Update before the checks.
TEST(GameAudioTest, StateHooksPlayAndStopAtTheirMoments) {
  GameRig rig;
  HookedController hooks;
  auto* animator = engine::GameObject::Create("Door")->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(hooks.controller);
  auto* trigger = animator->gameObject()->AddComponent<PlayAnimation>();
  trigger->animator = animator;
  // Settles the animator in Idle, which has no hooks, so nothing may be playing yet.
  animator->Update(0.1f);
  EXPECT_TRUE(rig.facade->PlayingBGMList().empty());
  trigger->Play("Go");
  animator->Update(0.1f);
  EXPECT_EQ(rig.facade->PlayingBGMList(), Names{"bgm"}) << "entering Show";
  EXPECT_EQ(rig.Requests("sfx"), 0);
  trigger->Play("Back");
  animator->Update(0.1f);
  EXPECT_TRUE(rig.facade->PlayingBGMList().empty()) << "leaving Show";
  EXPECT_EQ(rig.Requests("bgm"), 0) << "stopped at once";
  EXPECT_EQ(rig.Requests("sfx"), 1);

  // Moments of nested state machines reach the hooks only when called.
  hooks.music->when = StateWhen::OnStateMachineEnter;
  // The hook now waits for OnStateMachineEnter, so the exit call must be ignored and only the
  // enter call after it starts the music.
  hooks.music->OnStateMachineExit(*animator, 0);
  EXPECT_TRUE(rig.facade->PlayingBGMList().empty());
  hooks.music->OnStateMachineEnter(*animator, 0);
  EXPECT_EQ(rig.facade->PlayingBGMList(), Names{"bgm"});

  PlayAnimation unbound;
  unbound.Play("Go");  // without an animator: nothing
}

// Each cue writes a warning and plays its sound as an effect, so the music list stays empty. The
// three use different events, and no frame runs before the count, so all of them are still live.
TEST(GameAudioTest, SecretSceneCuesLogAndPlay) {
  GameRig rig;
  auto* cues = engine::GameObject::Create("Secret")->AddComponent<SecretSceneAnimAudioTrigger>();
  cues->FadeInSnd = "A";
  cues->FadeMidSnd = "sfx";
  cues->FadeOutSnd = "voice";
  LogCapture log;
  cues->FadeInSound();
  cues->FadeMidSound();
  cues->FadeOutSound();
  for (const char* line : {"FadeInSnd Triggered", "FadeMidSnd Triggered", "FadeOutSnd Triggered"})
    EXPECT_TRUE(log.Contains(LogLevel::Warning, line)) << line;
  EXPECT_EQ(rig.Requests("A") + rig.Requests("sfx") + rig.Requests("voice"), 3);
  EXPECT_TRUE(rig.facade->PlayingBGMList().empty());
}

TEST(GameAudioTest, RandomSoundTriggerDrawsPitchAndVolumeInItsRanges) {
  GameRig rig;
  // A fixed seed makes the draws repeat, so a value out of range would come back on the next run.
  Vantorel::Audio::AudioRandom::Seed(11);
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* o = engine::GameObject::Create("Rain");
    // Inactive until the ranges are set, because enabling the object is what draws the values and
    // starts the source.
    o->SetActive(false);
    auto* source = o->AddComponent<engine::AudioSource>();
    // With play-on-awake off, the isPlaying check below can only be met by the trigger.
    source->SetPlayOnAwake(false);
    source->SetClip(rig.AddClip("rain", 1, 0.1f));
    auto* t = o->AddComponent<RandomSoundTrigger>();
    t->SNDminPitch = 0.5f;
    t->SNDmaxPitch = 1.5f;
    t->SNDminVol = 0.2f;
    t->SNDmaxVol = 0.4f;
    o->SetActive(true);
    EXPECT_GE(source->pitch(), 0.5f);
    EXPECT_LE(source->pitch(), 1.5f);
    EXPECT_GE(source->volume(), 0.2f);
    EXPECT_LE(source->volume(), 0.4f);
    EXPECT_TRUE(source->isPlaying());
  }
}

// Stop has to undo both halves of Play: the name tracked by the facade and the entry in the play
// list player.
TEST(GameAudioTest, TestPlayListPlayerGoesThroughTheFacade) {
  GameRig rig;
  auto* t = engine::GameObject::Create("Try")->AddComponent<TestPlayListPlayer>();
  t->playListId = "Theme";
  t->Play();
  EXPECT_EQ(rig.facade->PlayingBGMList(), Names{"Theme"});
  EXPECT_EQ(rig.facade->audioListPlayer->instances.size(), 1u);
  t->Stop();
  EXPECT_TRUE(rig.facade->PlayingBGMList().empty());
  EXPECT_TRUE(rig.facade->audioListPlayer->instances.empty());
}

// The music has one AudioSource, and PlaySound adds a second for the length of its clip, so a
// sound does not cut the music off.
TEST(GameAudioTest, MusicControllerLoopsItsMusicAndPlaysSoundsBesideIt) {
  GameRig rig;
  Framework::MusicController* music = Framework::MusicController::Instance();
  EXPECT_EQ(music->gameObject()->name(), "MusicController");
  rig.Frames(1);
  // The second argument is the position to start from: no frame runs before the check, so time()
  // is still exactly 0.5. For PlaySound the second argument is a volume instead.
  music->PlayMusic(rig.AddClip("song", 2, 0.1f), 0.5f);
  engine::AudioSource* source = music->gameObject()->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source->loop());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.5);
  music->PlaySound(rig.AddClip("ding", 0.25, 0.2f), 0.5f);
  auto sources = music->gameObject()->GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_FLOAT_EQ(sources[1]->volume(), 0.5f);
  EXPECT_TRUE(source->isPlaying()) << "the music goes on";
  // One second is well past the 0.25 s of "ding", so its source must have been removed, leaving
  // that of the music.
  rig.RunToTime(engine::Time::time() + 1);
  EXPECT_EQ(music->gameObject()->GetComponents<engine::AudioSource>().size(), 1u) << "the sound's voice is gone";
  music->StopMusic();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace Lanternfall
