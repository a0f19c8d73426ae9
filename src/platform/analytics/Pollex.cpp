/*
 * Reports periods of play: their start, the modes played, and their stop through inactivity, a
 * crash or closing. Initialize prepares the services library and listens to the log;
 * SendEventStartGame reports the start, sets the state to GameStart and begins the inactivity
 * watch. Mode, crash and closing events go out only while StateCheck passes. When the watch runs
 * out it reports a stop, waits for input and calls SendEventStartGame again, which begins the next
 * watch.
 */
#include "platform/analytics/Pollex.h"

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/json/JsonValue.h"
#include "engine/routine/MainThread.h"
#include "engine/text/Format.h"
#include "engine/time/Time.h"
#include "game/facade/RemoteManager.h"
#include "platform/analytics/PollexCommon.h"
#include "platform/services/VantServicesUtility.h"
#include "platform/services/vantservices/PlatformHelper.h"
#include "platform/services/vantservices/VantServicesException.h"
#include "platform/social/MyReferralCode.h"

namespace Lanternfall::Platform {

namespace {

using engine::json::JsonValue;

JsonValue Rank(std::string rank) {
  JsonValue data = JsonValue::MakeObject();
  data.Set("rank", std::move(rank));
  return data;
}

Kestrix::BaseGame::Nullable<std::string> LoggedInProfileId() {
  RemoteManager* remote = RemoteManager::Instance();
  auto* context = remote ? remote->DataContext() : nullptr;
  // A missing manager or context reads as no profile id, so the start event can be sent without
  // either.
  return context ? context->ProfileId : std::nullopt;
}

Kestrix::BaseGame::Nullable<std::string> ServicesDeviceId() {
  // Only the library's own exception type is caught; others pass through to the caller.
  try {
    return VantServices::PlatformHelper::getDeviceId()->getUtf8();
  } catch (const VantServices::VantServicesException& error) {
    // The start of play is still reported, without the library's device id.
    engine::Log::Error(std::string("Pollex device id unavailable: ") + error.what());
    return std::nullopt;
  }
}

}  // namespace

Pollex& Pollex::Instance() {
  if (!instance) {
    engine::GameObject* object = engine::GameObject::Create("Pollex");
    DontDestroyOnLoad(object);
    // Awake sets the instance, so it has to run before AddComponent returns: the return below
    // dereferences the handle.
    object->AddComponent<Pollex>();
  }
  return *instance.Get();
}

void Pollex::Awake() { instance = this; }

int Pollex::LogType(engine::LogLevel level) {
  // With no default label, compilers can warn when a level is added. The return after the switch
  // serves a value outside the named levels.
  switch (level) {
    case engine::LogLevel::Error: return LogTypeError;
    case engine::LogLevel::Assert: return LogTypeAssert;
    case engine::LogLevel::Warning: return LogTypeWarning;
    case engine::LogLevel::Exception: return LogTypeException;
    case engine::LogLevel::Debug:
    case engine::LogLevel::Info: return LogTypeLog;
  }
  return LogTypeLog;
}

void Pollex::Initialize(const std::string& applicationId) {
  VantServicesUtility::Instance().Initialize(applicationId, VantServicesUtility::GameVersion::Full, 0);
  state_ = State::Initialized;
  // 0 means no listener. Without this check a second Initialize would add another one, and each
  // crash would be reported twice.
  if (logListener_ == 0) {
    // Only asserts stop the game as a crash, so lower lines are not heard at all.
    logListener_ = engine::Log::AddListener([](engine::LogLevel level, std::string_view message, std::string_view where) {
      const int type = LogType(level);
      if (engine::MainThread::IsMainThread()) {
        if (instance) instance->HandleCrash(message, where, type);
        return;
      }
      // A worker's message is heard on the main thread, as the platform delivers it.
      engine::MainThread::Post([condition = std::string(message), stackTrace = std::string(where), type] {
        if (instance) instance->HandleCrash(condition, stackTrace, type);
      });
    }, engine::LogLevel::Assert);
  }
  PollexCommon::SendEventCustomPlayerInfo();
}

void Pollex::SendEventStartGame() {
  PollexCommon::SendEventCustomMobileStart(LoggedInProfileId(), ServicesDeviceId(), MyReferralCode::ReferralCode());
  state_ = State::GameStart;
  HandleNoActivity(NoActivityTimeout);
}

void Pollex::CheckThenDo(const std::function<void()>& action) {
  // The action runs before this returns and is never stored, which is why the callers with a
  // referral code may capture it by reference. An empty function is ignored.
  if (action && StateCheck()) action();
}

void Pollex::SendEventGameModeChapter(int32_t chapter, int32_t scene, int32_t phrase) {
  CheckThenDo([=] {
    // Chapter 3, scene 2, phrase 14 is sent as the rank "3-2-14".
    PollexCommon::SendEventCustomPlayerMode("Chapter", Rank(engine::text::Format("{0}-{1}-{2}", chapter, scene, phrase)));
  });
}

void Pollex::SendEventGameModeTutorial(int32_t scene, int32_t phrase) {
  CheckThenDo([=] { PollexCommon::SendEventCustomPlayerMode("Tutorial", Rank(engine::text::Format("{0}-{1}", scene, phrase))); });
}

void Pollex::SendEventGameModeWatchAds() {
  // There is no rank to send here, so the data is a default JsonValue instead of an object.
  CheckThenDo([] { PollexCommon::SendEventCustomPlayerMode("Watch Ads", JsonValue()); });
}

void Pollex::SendEventGameModeMiniGame(int32_t energy) {
  CheckThenDo([=] { PollexCommon::SendEventCustomPlayerMode("Mini game", Rank(std::to_string(energy))); });
}

void Pollex::SendEventGameModelSecretSceneUnlock(int32_t pay) {
  CheckThenDo([=] { PollexCommon::SendEventCustomPlayerMode("Secret scene unlock", Rank(std::to_string(pay))); });
}

void Pollex::SendEventGameModelBeInvited(const std::string& referCode) {
  CheckThenDo([&] { PollexCommon::SendEventCustomPlayerMode("Be invited", Rank(referCode)); });
}

void Pollex::SendEventGameModelShare(const std::string& referCode) {
  CheckThenDo([&] { PollexCommon::SendEventCustomPlayerMode("Share", Rank(referCode)); });
}

void Pollex::HandleNoActivity(float timeout) { StartRoutine(DoHandlNoActivity(timeout)); }

bool Pollex::AnyInput() { return engine::Input::anyKey() || !engine::Input::touches().empty(); }

// Adds up frame times while there is no input, and any input sets the sum back to 0. With a
// timeout of 2 seconds and frames of 0.5, the fourth idle frame in a row ends the period.
engine::Routine Pollex::DoHandlNoActivity(float timeout) {
  float timer = 0;
  while (true) {
    if (AnyInput()) {
      timer = 0;
    } else {
      timer += engine::Time::deltaTime();
    }
    if (timer >= timeout) break;
    // Gives the frame back to the engine; without it the loop would spin inside one frame and
    // never see new input.
    co_await engine::NextFrame{};
  }
  PollexCommon::SendEventCustomGameStop(PollexCommon::MobileStopCause::NoActivity);
  // The play period resumes with the first input: a new start and a new watch.
  while (!AnyInput()) co_await engine::NextFrame{};
  // This starts a new watch, and the present routine ends right after it, so the watches follow
  // one another instead of piling up.
  SendEventStartGame();
}

void Pollex::HandleCrash(std::string_view condition, std::string_view stackTrace, int type) {
  (void)condition;
  (void)stackTrace;
  // Other log types that reach the listener end here without an event.
  if (StateCheck() && type == LogTypeAssert) PollexCommon::SendEventCustomGameStop(PollexCommon::MobileStopCause::Crashed);
}

void Pollex::OnApplicationQuit() {
  if (StateCheck()) PollexCommon::SendEventCustomGameStop(PollexCommon::MobileStopCause::Closed);
}

void Pollex::OnDestroy() {
  if (logListener_ != 0) engine::Log::RemoveListener(logListener_);
  // Back to 0, so that a later Initialize would register again and the old id is not removed
  // twice.
  logListener_ = 0;
}

}  // namespace Lanternfall::Platform
