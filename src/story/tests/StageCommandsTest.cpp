/*
 * Creates story commands from their document type and JSON fields, runs them on a stage with
 * characters, camera, fade, timeline and audio, and checks what they change and in which frame the
 * story goes on. Make builds a command, Start executes it without stepping, and Run steps until
 * its callback fires or time runs out. The callback stores the shared frame counter in
 * continuedAt, so a wait is the difference between two frame numbers at 60 a second. Only Step
 * advances that counter together with the engine; tests that move time otherwise must correct it
 * before comparing frames.
 */
#include <functional>
#include <string>
#include <vector>

#include "QuietAssets.h"
#include "audio/game/GameAudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/json/JsonValue.h"
#include "foundation/util/device/VibrationManager.h"
#include "stage/camera/AnimatorOverride.h"
#include "stage/camera/CameraController.h"
#include "stage/camera/CameraShake.h"
#include "stage/camera/Fade.h"
#include "stage/camera/Parallax.h"
#include "stage/tests/CharacterStageSupport.h"
#include "story/commands/CommandCatalogue.h"
#include "story/scene/CameraAnimation.h"
#include "story/scene/TimelinePlayer.h"
#include "story/services/StoryServices.h"

namespace story_test {
namespace {

using engine::json::JsonValue;

class Vibrations : public Framework::Utils::IVibrator {
 public:
  void Vibrate() override { frames.push_back(*frame); }
  // Points at the fixture's counter and must be set before the first vibration, since Vibrate
  // reads through it.
  const int* frame = nullptr;
  std::vector<int> frames;
};

// Loads the location by name as the asset loader would: one frame, then it is the active one.
class LocationLoader : public story_test::QuietAssets {
 public:
  engine::Routine LoadCharacters(Framework::Story&, Framework::Node*, int,
                                 std::optional<std::vector<std::string>>) override {
    // The fixture creates its characters itself, so this finishes without waiting a frame.
    co_return;
  }
  std::shared_ptr<const Framework::ICharacterDefinition> GetCharacter(const std::string&) override { return nullptr; }
  engine::Routine LoadBackground(const std::string& name) override {
    // The name is a reference that lives on across this wait, so the caller's string must outlast
    // the load. Nothing is published until the next frame.
    co_await engine::NextFrame{};
    auto data = std::make_shared<Framework::BackgroundData>();
    data->name = name;
    loader->data = data;
    // The sprite carries the location's name, which lets a test tell from the background which
    // place is shown.
    loader->sprite = stage_test::PlainSprite(name.c_str());
  }
  // The same object as the fixture's loader, so a location loaded here is what the stage sees as
  // active.
  std::shared_ptr<stage_test::FakeLoader> loader;
};

// The story scene: the stage with its characters and the main camera's
// controller, fade screen, animation override, shake and timeline player.
class StageCommandsTest : public stage_test::CharacterStageFixture {
 protected:
  void SetUp() override {
    // Must come first: the camera, loader and character manager used below belong to the base
    // fixture.
    CharacterStageFixture::SetUp();
    engine::GameObject* cameraObject = mainCamera->gameObject();
    controller = cameraObject->AddComponent<Framework::CameraController>();
    engine::GameObject* fadeObject = engine::GameObject::Create("Fade");
    fadeObject->transform()->SetParent(cameraObject->transform(), false);
    fade = fadeObject->AddComponent<Framework::Fade>();
    // The clip of the controller's only state. Tests later look it up in the override controller
    // to see which clip plays in its place.
    own = std::make_shared<engine::AnimationClip>("DefaultCameraAnimation");
    auto controllerAsset = std::make_shared<engine::AnimatorController>("Camera");
    controllerAsset->AddLayer("Base").AddState("Default", own);
    cameraObject->AddComponent<engine::Animator>()->set_runtimeAnimatorController(controllerAsset);
    animatorOverride = cameraObject->AddComponent<AnimatorOverride>();
    shake = cameraObject->AddComponent<Framework::CameraShake>();
    timeline = cameraObject->AddComponent<Framework::TimelinePlayer>();
    // Fetched and not added, because the base fixture's camera already carries it.
    parallax = cameraObject->GetComponent<Framework::Parallax>();
    assets = std::make_shared<LocationLoader>();
    assets->loader = loader;
    Framework::StoryServices::Current().assets = assets;
    vibrations = std::make_shared<Vibrations>();
    vibrations->frame = &frame;
    Framework::Utils::VibrationManager::SetVibrator(vibrations);
    // The switch is shared by the whole process and one test below turns it off, so each test
    // starts by turning it on.
    Framework::Utils::VibrationManager::SetIsEnabled(true);
    manager->CreateCharacters({"Anna", "Ben"});
    // Lets the new characters start up. It bypasses Step, so the counter still reads 0 when the
    // test begins.
    Frames(1);
  }
  void TearDown() override {
    // The vibrator and the services outlive the fixture, so they are cleared here before the
    // objects behind them go.
    Framework::Utils::VibrationManager::SetVibrator(nullptr);
    Framework::StoryServices::Reset();
    CharacterStageFixture::TearDown();
  }

  // The command of that document type with the fields of `json` read as the loader reads them.
  template <class T = Framework::Command>
  T* Make(const std::string& type, const std::string& json = "{}") {
    // An unknown type or field is reported under its own name, so a misspelt key in a test does
    // not pass as a default value.
    const Framework::CommandType* info = Framework::CommandCatalogue::Find(type);
    EXPECT_TRUE(info) << type;
    engine::GameObject* object = engine::GameObject::Create(type);
    Framework::Command* command = info->create(*object);
    const JsonValue fields = JsonValue::Parse(json);
    for (const auto& [key, value] : fields.Members()) {
      const Framework::CommandField* field = info->FindField(key);
      EXPECT_TRUE(field) << key;
      // References to other objects by id resolve to null here, as a command made this way has no
      // story around it.
      field->read(*command, value, [](int32_t) { return nullptr; });
    }
    // Gives null when the type's command is not a T.
    return dynamic_cast<T*>(command);
  }
  // Starts the command and gives the frame it went on in, or -1 within `seconds`.
  int Run(Framework::Command* command, double seconds) {
    // Clears the frame left by an earlier command, which would otherwise end the loop before its
    // first step.
    continuedAt = -1;
    command->Execute([this](Framework::Command*) { continuedAt = frame; });
    // Adding 0.5 rounds the limit to whole frames, so 3 seconds allow 180 steps. The check comes
    // before each step, so a command that goes on inside Execute returns the frame it started in.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5) && continuedAt < 0; ++i) Step();
    return continuedAt;
  }
  void Step() {
    // Counted up before the engine runs, so a callback during the first step after frame 0 records
    // 1.
    ++frame;
    Frames(1);
  }
  int Start(Framework::Command* command) {
    continuedAt = -1;
    command->Execute([this](Framework::Command*) { continuedAt = frame; });
    // Equal to frame when the command went on inside Execute, otherwise -1. The callback stays in
    // place, so a test can keep stepping and watch continuedAt for a later answer.
    return continuedAt;
  }

  int frame = 0;
  int continuedAt = -1;
  Framework::CameraController* controller = nullptr;
  Framework::Fade* fade = nullptr;
  std::shared_ptr<engine::AnimationClip> own;
  AnimatorOverride* animatorOverride = nullptr;
  Framework::CameraShake* shake = nullptr;
  Framework::TimelinePlayer* timeline = nullptr;
  Framework::Parallax* parallax = nullptr;
  std::shared_ptr<LocationLoader> assets;
  std::shared_ptr<Vibrations> vibrations;
};

// Frames at 60 a second: 1 s is 60 frames; "at once" is frame 0.
TEST_F(StageCommandsTest, CharacterEnterGoesOnASecondAfterArrivingAndBlursTheBackground) {
  auto* enter = Make("CharacterEnter", R"({"m_CharacterName": "Anna", "Expression": "smile", "Zoom": "Close"})");
  Start(enter);
  // Zoom and expression are set inside Execute, before any frame of the entrance has passed.
  EXPECT_EQ(Get("Anna")->GetZoom(), "Close");
  EXPECT_EQ(Get("Anna")->GetExpression(), "smile");
  Seconds(0.6);
  // Seconds moves the engine but not the counter, so its 0.6 × 60 = 36 frames are added by hand to
  // keep the later comparison right.
  frame += 36;
  EXPECT_TRUE(Get("Anna")->isVisible());
  EXPECT_TRUE(background->isBlurred());
  EXPECT_EQ(continuedAt, -1) << "not before the second after arriving";
  for (int i = 0; i < 120 && continuedAt < 0; ++i) Step();
  // About 36 frames to arrive and 60 of waiting give 96; the margin of 8 allows for the exact
  // moment of arrival.
  EXPECT_NEAR(continuedAt, 36 + 60, 8);
  EXPECT_EQ(OnScreen(), (stage_test::Slots{{Framework::CharacterPosition::Middle, "Anna"}}));
}

TEST_F(StageCommandsTest, CharacterCommandsGoOnAtOnceOrWhenTheLeaveEnds) {
  Run(Make("CharacterEnter", R"({"m_CharacterName": "Anna"})"), 3);
  // An expression and an avatar on a character on screen.
  EXPECT_EQ(Start(Make("CharacterExpression", R"({"m_CharacterName": "Anna", "Expression": "angry"})")), frame);
  EXPECT_EQ(Get("Anna")->GetExpression(), "angry");
  EXPECT_EQ(Start(Make("CharacterAvatar", R"({"m_CharacterName": "Anna", "Avatar": "coat", "Adornment": ["hat"]})")),
            frame);
  EXPECT_EQ(Get("Anna")->GetAvatar(), "coat");
  EXPECT_EQ(Start(Make("CharacterAnimation", R"({"m_CharacterName": "Anna"})")), frame);
  // A zoom goes on before it ends.
  EXPECT_EQ(Start(Make("CharacterZoom", R"({"m_CharacterName": "Anna", "Zoom": "Close", "m_ZoomTime": 1})")), frame);
  EXPECT_EQ(Get("Anna")->GetZoom(), "Close");
  const int leaveStart = frame;
  const int left = Run(Make("CharacterLeave", R"({"m_CharacterName": "Anna"})"), 3);
  // A timeout would give -1, so this also proves that the leave finished within its three seconds.
  EXPECT_GT(left, leaveStart) << "waits for the leave sequence";
  EXPECT_TRUE(OnScreen().empty());
  // The blur needs time to clear after the last character has gone. The counter is not corrected
  // because no frame is compared after this.
  Seconds(1);
  EXPECT_FALSE(background->isBlurred());
}

TEST_F(StageCommandsTest, OffScreenAndUnregisteredCharactersNeverHoldTheStory) {
  // Entering and leaving makes Ben a character who exists but is off screen, unlike Nobody below,
  // who was never created.
  Run(Make("CharacterEnter", R"({"m_CharacterName": "Ben"})"), 3);
  Run(Make("CharacterLeave", R"({"m_CharacterName": "Ben"})"), 3);
  const std::string before = Get("Ben")->GetExpression();
  EXPECT_EQ(Start(Make("CharacterExpression", R"({"m_CharacterName": "Ben", "Expression": "sad"})")), frame);
  EXPECT_EQ(Get("Ben")->GetExpression(), before) << "an expression on a character who left is skipped";
  // A zoom off screen applies at once, whatever its time and alpha.
  EXPECT_EQ(Start(Make("CharacterZoom",
                       R"({"m_CharacterName": "Ben", "Zoom": "ZoomInMax", "m_ZoomTime": 2, "m_Alpha": true})")),
            frame);
  EXPECT_EQ(Get("Ben")->GetZoom(), "ZoomInMax");
  for (const char* type : {"CharacterEnter", "CharacterLeave", "CharacterExpression", "CharacterAvatar",
                           "CharacterAnimation", "CharacterZoom"}) {
    SCOPED_TRACE(type);
    // With no such character there is nothing to wait for, so even the enter and leave commands,
    // which wait for a real one, go on in the same frame.
    EXPECT_EQ(Start(Make(type, R"({"m_CharacterName": "Nobody"})")), frame);
    EXPECT_EQ(Start(Make(type)), frame) << "no name";
  }
  EXPECT_TRUE(OnScreen().empty());
}

struct LocationCase {
  const char* name;
  const char* fields;
  double continuesAfter;  // seconds, besides the one-frame load
  bool parallaxOn;
  bool screenClear;  // a fade-out without a fade-in leaves the screen covered
};

TEST_F(StageCommandsTest, LocationWaitsForItsEffectsAndEndsOnTheNewPlace) {
  const LocationCase cases[] = {
      {"AllEffects", R"({"m_BackgroundName": "Harbor"})", 4.8, true, true},
      {"NoFadeOut", R"({"m_BackgroundName": "Harbor", "m_FadeOut": false})", 2.5, true, true},
      {"FadeOutOnly", R"({"m_BackgroundName": "Harbor", "m_FadeIn": false, "m_StartAnimation": false})", 2.4, true, false},
      {"NoEffects",
       R"({"m_BackgroundName": "Harbor", "m_FadeOut": false, "m_FadeIn": false, "m_StartAnimation": false})", 0, true, true},
      {"TimelineKeepsParallaxOff",
       R"({"m_BackgroundName": "Harbor", "m_FadeOut": false, "m_FadeIn": false, "m_StartAnimation": false,
           "m_TimeLineName": "Intro"})",
       1.0 / 60, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs the same start: no location loaded, parallax on and the screen clear. The
    // case with only a fade-out, for one, leaves the screen covered for the next.
    loader->data.reset();
    parallax->SetEnabled(true);
    fade->Hide();
    const int start = frame;
    const int at = Run(Make("Location", c.fields), 6);
    // -1 means the command was still waiting after six seconds, well past the longest case of 4.8.
    ASSERT_GE(at, 0);
    // The margin of three frames takes in the one-frame load that the table leaves out: with no
    // effects the expected time is 0 although the load still takes its frame.
    EXPECT_NEAR((at - start) / 60.0, c.continuesAfter, 3.0 / 60);
    Step();  // the fade's last step
    EXPECT_EQ(background->sprite()->sprite()->name(), "Harbor");
    EXPECT_EQ(!fade->isScreenOpaque(), c.screenClear);
    EXPECT_EQ(parallax->enabled(), c.parallaxOn);
    // Whatever the start animation did to the camera, it has to be back in the centre.
    EXPECT_NEAR(controller->transform()->localPosition().x, 0, 1e-4);
  }
  // Only the last case names a timeline, and it must be left prepared but not playing.
  EXPECT_EQ(timeline->state(), Framework::TimelinePlayer::State::Paused);
}

TEST_F(StageCommandsTest, CameraAnimationBlocksForTheAdjustedDuration) {
  struct Case {
    const char* name;
    float duration;
    bool withClip;
    // With a clip of 2 seconds, a duration of 0.5 is raised to 2 and one of 3 stays 3. Zero does
    // not block even with a clip. A negative duration takes the clip's length, or 0 when there is
    // no clip.
    double blocksFor;
  } cases[] = {{"ShorterThanTheClip", 0.5f, true, 2}, {"NegativeTakesTheClip", -1, true, 2},
               {"Longer", 3, true, 3},                {"Zero", 0, true, 0},
               {"NegativeWithoutClip", -1, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* command = Make<Framework::CameraAnimation>("CameraAnimation", R"({"block": true})");
    command->durationTime = c.duration;
    if (c.withClip) {
      command->animationClip = std::make_shared<engine::AnimationClip>("Swing");
      command->animationClip->set_length(2);
    }
    const int start = frame;
    const int at = Run(command, 5);
    EXPECT_NEAR((at - start) / 60.0, c.blocksFor, 2.0 / 60);
    // Parallax is on again once a blocking animation has ended. The one without block below is
    // still playing when it is checked, so there parallax is off.
    EXPECT_TRUE(parallax->enabled());
  }
  auto* free = Make<Framework::CameraAnimation>("CameraAnimation");
  free->animationClip = std::make_shared<engine::AnimationClip>("Swing");
  free->animationClip->set_length(2);
  EXPECT_EQ(Start(free), frame) << "without block at once";
  // The default clip now leads to the command's clip, so the swap has happened by the time Execute
  // returns.
  EXPECT_EQ(animatorOverride->overrideController()->Resolve(own), free->animationClip);
  EXPECT_FALSE(parallax->enabled());
}

TEST_F(StageCommandsTest, FadesShakeAndTimelineGoOnAfterTheirTime) {
  struct Case {
    const char* type;
    const char* fields;
    double continuesAfter;
  } cases[] = {{"FadeOut", R"({"m_fadeTime": 1})", 1},
               {"FadeIn", R"({"m_fadeTime": 0.5, "m_FadeInColor": 0})", 0.5},
               {"ScreenShake", R"({"shakeTime": 1, "block": true})", 1},
               {"ScreenShake", R"({"shakeTime": 1})", 0},
               {"ReadyTimeLine", R"({"m_timeLineName": "Intro"})", 1.0 / 60}};
  // The cases share one scene and their order matters: the fade-in must follow the fade-out for
  // the screen to end clear, and the timeline comes last, leaving parallax off for the final
  // check.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + std::string(c.fields));
    const int start = frame;
    const int at = Run(Make(c.type, c.fields), 3);
    EXPECT_NEAR((at - start) / 60.0, c.continuesAfter, 2.0 / 60);
  }
  EXPECT_FALSE(fade->isScreenOpaque()) << "the fade-in cleared the fade-out";
  EXPECT_EQ(timeline->state(), Framework::TimelinePlayer::State::Paused);
  EXPECT_FALSE(parallax->enabled());
}

TEST_F(StageCommandsTest, MusicIsTrackedByNameAndAOneShotWaitsItsDelayInMilliseconds) {
  auto* audio = Lanternfall::GameAudioManager::Instance();
  EXPECT_EQ(Start(Make("PlayMusic", R"({"Event": "harbor_theme", "fadeInTime": 0.5})")), frame);
  EXPECT_EQ(audio->PlayingBGMList(), std::vector<std::string>{"harbor_theme"});
  // The repeated name must not be listed twice; the comparison after the one-shots still expects a
  // single entry.
  EXPECT_EQ(Start(Make("PlayMusic", R"({"Event": "harbor_theme"})")), frame) << "a second play still goes on";
  const int start = frame;
  // 1500 milliseconds are 1.5 × 60 = 90 frames. The start frame is stored beforehand because Run
  // moves the counter.
  EXPECT_NEAR(Run(Make("PlayMusic", R"({"Event": "bell", "isOneShot": true, "delayTime": 1500})"), 3) - start, 90, 2);
  EXPECT_EQ(Start(Make("PlayMusic", R"({"Event": "bell", "isOneShot": true})")), frame);
  EXPECT_EQ(audio->PlayingBGMList(), std::vector<std::string>{"harbor_theme"}) << "one-shots are not tracked";
  EXPECT_EQ(Start(Make("StopMusic", R"({"Event": "harbor_theme"})")), frame);
  EXPECT_TRUE(audio->PlayingBGMList().empty());
}

TEST_F(StageCommandsTest, ThriceVibratesThreeTimesHalfASecondApartWhileTheStoryGoesOn) {
  const int start = frame;
  EXPECT_EQ(Start(Make("DeviceVibration", R"({"m_VibrationType": 2})")), start);
  // Two seconds are twice as long as the two gaps of 30 frames together, so a fourth vibration
  // would be caught by the count.
  for (int i = 0; i < 120; ++i) Step();
  ASSERT_EQ(vibrations->frames.size(), 3u);
  EXPECT_NEAR(vibrations->frames[1] - vibrations->frames[0], 30, 1);
  EXPECT_NEAR(vibrations->frames[2] - vibrations->frames[1], 30, 1);
  vibrations->frames.clear();
  // Switched off only after the first part has proved that vibrations arrive, so the empty list
  // below comes from the setting.
  Framework::Utils::VibrationManager::SetIsEnabled(false);
  Start(Make("DeviceVibration", R"({"m_VibrationType": 1})"));
  Start(Make("DeviceVibration", R"({"m_VibrationType": 7})"));
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_TRUE(vibrations->frames.empty()) << "off in the preferences";
}

TEST_F(StageCommandsTest, EffectsSecretSceneAndWakeUpGoOnAtOnce) {
  for (const char* type : {"StartFX", "StopFX", "SecretSceneExpression", "WakeUp"}) {
    SCOPED_TRACE(type);
    // Made without any fields, so each command must also cope with its defaults and go on within
    // Execute.
    EXPECT_EQ(Start(Make(type)), frame);
  }
  EXPECT_EQ(Start(Make("SecretSceneExpression", R"({"m_SecretSceneName": "ss", "m_Expression": ["Happy"]})")), frame);
}

}  // namespace
}  // namespace story_test
