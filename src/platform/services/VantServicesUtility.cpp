/*
 * Runs a services session as a chain of coroutines: Initialize configures the library, Auth opens
 * a session and polls it frame by frame, and a failed attempt goes through Reauth and DoReauth
 * back to Auth. state_ steers the rest: it decides whether an event is pushed, queued or dropped,
 * whether a delayed retry still runs, and what OnDestroy shuts down. Update looks for a lost
 * session each frame and enters the same retry path. Initialize has to come first, since it leads
 * to the facade that sessions and events go through.
 */
#include "platform/services/VantServicesUtility.h"

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "foundation/util/device/GameInfo.h"
#include "platform/services/GameStartCustomData.h"
#include "platform/services/vantservices/VantServicesException.h"
#include "platform/services/vantservices/vantservices.h"

namespace Lanternfall::Platform {

namespace vs = VantServices;

VantServicesUtility& VantServicesUtility::Instance() {
  if (!instance) {
    engine::GameObject* object = engine::GameObject::Create("VantServicesUtility");
    DontDestroyOnLoad(object);
    instance = object->AddComponent<VantServicesUtility>();
  }
  return *instance.Get();
}

// Used for log text, in the enumerators' own spelling; a value outside the enum gives "Invaild".
const char* VantServicesUtility::ToString(State state) {
  switch (state) {
    case State::Invaild: return "Invaild";
    case State::Initialized: return "Initialized";
    case State::Connected: return "Connected";
    case State::Disconnected: return "Disconnected";
  }
  return "Invaild";
}

// GetGameVersionStr passes these texts on to the library's configuration, so changing one changes
// what is reported. A value outside the enum gives "Full".
const char* VantServicesUtility::ToString(GameVersion gameVersion) {
  switch (gameVersion) {
    case GameVersion::UAT: return "UAT";
    case GameVersion::Dev: return "Dev";
    case GameVersion::Full: return "Full";
    case GameVersion::Trial: return "Trial";
    case GameVersion::Demo: return "Demo";
    case GameVersion::FreeWeekend: return "FreeWeekend";
    case GameVersion::Beta: return "Beta";
  }
  return "Full";
}

// Only Beta carries the number: Beta with 3 gives "Beta3", while Full with 3 stays "Full".
std::string VantServicesUtility::GetGameVersionStr(GameVersion gameVersion, uint32_t betaNumber) {
  if (gameVersion == GameVersion::Beta) return engine::text::Format("{0}{1}", ToString(gameVersion), betaNumber);
  return ToString(gameVersion);
}

std::string VantServicesUtility::CustomDataJson(const engine::json::JsonValue& data) { return data.ToString(); }

void VantServicesUtility::Initialize(const std::string& appId, GameVersion gameVersion, uint32_t betaNumber) {
  StartRoutine(DoInitialize(appId, GetGameVersionStr(gameVersion, betaNumber)));
}

// Both strings are taken by value because the coroutine can outlive the call to Initialize and the
// references passed to it.
engine::Routine VantServicesUtility::DoInitialize(std::string appId, std::string gameVersion) {
  engine::Log::Info("DoInitialize " + appId);
  try {
    // This comes before the configuration objects, whose constructors already enter the library.
    vs::vantservices::initializeSdk();
    vs::GameConfigEvent configEvent(vs::String(gameVersion), vs::Vector_EventTypeInfo(), GameStartCustomData().ToString());
    vs::GameConfig gameConfig(vs::ApplicationId(appId), vs::String(Framework::Utils::GameInfo::FullBuildVersion()),
                              configEvent);
    // A refused configuration leaves the keeper unconfigured for the run.
    if (vs::vantservices::configureSdk(gameConfig) != vs::ConfigureResult::Success) co_return;
    // From here on events are queued instead of dropped, and OnDestroy will uninitialize the
    // library.
    state_ = State::Initialized;
    facade_ = std::make_unique<vs::Facade>();
  } catch (const vs::VantServicesException& error) {
    engine::Log::Error(std::string("VantServicesUtility DoInitialize failed: ") + error.what());
    co_return;
  }
  co_await Auth();
}

engine::Routine VantServicesUtility::Auth() {
  std::unique_ptr<vs::AsyncResult_Empty> result;
  try {
    result = facade_->createSession(vs::PlayerCredentialsSilent());
  } catch (const vs::VantServicesException& error) {
    // The attempt ends here, without a retry; events go on being queued.
    engine::Log::Error(std::string("VantServicesUtility createSession failed: ") + error.what());
    co_return;
  }
  while (result->isProcessing()) co_await engine::NextFrame{};

  // Read only after the loop has seen processing end, because hasSucceeded is also false while the
  // attempt is still running.
  if (!result->hasSucceeded()) {
    // Set before Reauth, because DoReauth gives up in any other state.
    state_ = State::Disconnected;
    Reauth();
    co_return;
  }
  try {
    vs::AuthenticationClient& client = facade_->getAuthenticationClient();
    // Must stay in scope while the id is read: getProfileId returns a reference into it.
    std::unique_ptr<vs::SessionInfo> info = client.getSessionInfo();
    profileID_ = info->getProfileId().getTextUtf8();
    engine::Log::Info("Pollex ProfileID : " + *profileID_);
    authenticationNotification_ = client.createNotificationListener();
  } catch (const vs::VantServicesException& error) {
    engine::Log::Error(std::string("VantServicesUtility session info failed: ") + error.what());
    co_return;
  }
  // Must be set before the queue is drained. In the Initialized or Disconnected state
  // SendEventCustom would put each event back at the end, and the loop would never finish.
  state_ = State::Connected;
  while (!eventQueue_.empty()) {
    // Taken off the queue before sending, so an event that raises an exception is logged and not
    // tried again.
    EventData evt = std::move(eventQueue_.front());
    eventQueue_.pop_front();
    // One event the library will not take must not hold back the ones behind it.
    try {
      SendEventCustom(evt);
    } catch (const vs::VantServicesException& error) {
      engine::Log::Error("vant services push event failed  " + evt.name + ": " + error.what());
    }
  }
  retryCounter_ = 0;
}

// The count goes up before the wait is computed: the first retry waits 1 * 5 = 5 seconds, the
// second 10, the third 15. A session that opens sets the count back to 0.
void VantServicesUtility::Reauth() {
  ++retryCounter_;
  engine::Log::Warning(engine::text::Format("VantServicesUtility Reauth!!!!! Count: {0}", retryCounter_));
  StartRoutine(DoReauth(static_cast<float>(retryCounter_) * RetryInterval));
}

engine::Routine VantServicesUtility::DoReauth(float waittingTime) {
  if (waittingTime > 0) co_await engine::WaitForSeconds(waittingTime);
  // The state may have changed during the wait; only a session that is still lost is opened again.
  if (state_ != State::Disconnected) co_return;
  co_await Auth();
}

void VantServicesUtility::Update() { HandleAuthenticationNotifications(); }

// Takes at most one notification per frame, so several pending ones are spread over as many
// frames. Types other than SessionExtensionFailed are removed and ignored. Until a session has
// opened there is no listener to ask.
void VantServicesUtility::HandleAuthenticationNotifications() {
  if (!authenticationNotification_) return;
  std::unique_ptr<vs::AuthenticationNotification> notification = authenticationNotification_->popNotification();
  if (!notification || notification->m_type != vs::AuthenticationNotificationType::SessionExtensionFailed) return;
  engine::Log::Warning("AuthenticationNotificationType.SessionExtensionFailed");
  state_ = State::Disconnected;
  Reauth();
}

// Exceptions from the library pass through to the caller. A refusal that comes back as a result is
// logged, and the event is not queued again.
void VantServicesUtility::SendEventCustom(const std::string& evtName, engine::json::JsonValue data) {
  if (state_ != State::Connected) {
    engine::Log::Warning(engine::text::Format("vant services is not connected!  state : {0}", ToString(state_)));
    if (state_ != State::Invaild) eventQueue_.push_back({evtName, std::move(data)});
    return;
  }
  vs::String name(evtName);
  std::unique_ptr<vs::EventInfoCustom> event;
  // Null, a non-object and an empty object all give an event without custom data, so "{}" is not
  // sent.
  if (data.IsObject() && data.Size() > 0) {
    event = std::make_unique<vs::EventInfoCustom>(name, vs::String(CustomDataJson(data)));
  } else {
    event = std::make_unique<vs::EventInfoCustom>(name);
  }
  const vs::PushEventResult result = facade_->getEventClient().pushEvent(*event);
  if (result != vs::PushEventResult::Success) {
    engine::Log::Error(engine::text::Format("vant services push event failed  {0}", vs::ToString(result)));
  }
}

void VantServicesUtility::SendEventCustom(const EventData& evt) { SendEventCustom(evt.name, evt.data); }

bool VantServicesUtility::TryGetSessionInfo(std::unique_ptr<vs::SessionInfo>& sessionInfo) {
  // Cleared first, so a false return never leaves the caller with an older session's info.
  sessionInfo.reset();
  if (state_ != State::Connected) return false;
  sessionInfo = facade_->getAuthenticationClient().getSessionInfo();
  return true;
}

void VantServicesUtility::OnDestroy() {
  // Queued events are dropped unsent.
  try {
    // The session is ended before the library is uninitialized. Each step has its own try block,
    // so a failure here does not skip the second one.
    if (state_ == State::Connected) facade_->deleteSession();
  } catch (const vs::VantServicesException& error) {
    engine::Log::Error(std::string("VantServicesUtility deleteSession failed: ") + error.what());
  }
  try {
    if (state_ != State::Invaild) vs::vantservices::uninitializeSdk();
  } catch (const vs::VantServicesException& error) {
    engine::Log::Error(std::string("VantServicesUtility uninitializeSdk failed: ") + error.what());
  }
}

}  // namespace Lanternfall::Platform
