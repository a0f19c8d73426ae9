// The binding of the native services library: each entry forwards to the
// library, which on this machine is our stand-in.
#include "platform/services/vantservices/vantservices.h"

#include "engine/device/Log.h"
#include "platform/kits/VantServicesKitStandIn.h"
#include "platform/services/vantservices/AsyncResult_Empty.h"
#include "platform/services/vantservices/AuthenticationClient.h"
#include "platform/services/vantservices/EventClient.h"
#include "platform/services/vantservices/Facade.h"
#include "platform/services/vantservices/PlatformHelper.h"

namespace VantServices {

using Library = Lanternfall::Platform::VantServicesKitStandIn;

// A number the library sends that has no enumerator here still gets a printable text, "Unknown",
// since popNotification casts without a range check.
const char* ToString(AuthenticationNotificationType type) {
  switch (type) {
    case AuthenticationNotificationType::None: return "None";
    case AuthenticationNotificationType::Unknown: return "Unknown";
    case AuthenticationNotificationType::SessionInfoChanged: return "SessionInfoChanged";
    case AuthenticationNotificationType::SessionExtensionFailed: return "SessionExtensionFailed";
    case AuthenticationNotificationType::SessionConfigurationUpdateMismatchSpaceIDSessionTerminated:
      return "SessionConfigurationUpdateMismatchSpaceIDSessionTerminated";
  }
  return "Unknown";
}

// Callers put this text in the log when a push is refused; a result outside the enum also gives
// "Unknown".
const char* ToString(PushEventResult result) {
  switch (result) {
    case PushEventResult::Success: return "Success";
    case PushEventResult::ContextCreationInvalid: return "ContextCreationInvalid";
    case PushEventResult::ContextCreationButAlreadyExist: return "ContextCreationButAlreadyExist";
    case PushEventResult::ContextDeletionButDoesNotExist: return "ContextDeletionButDoesNotExist";
    case PushEventResult::PopEndOfGameCalled: return "PopEndOfGameCalled";
  }
  return "Unknown";
}

// The values are copied first and the library is entered last. An exception from Enter therefore
// leaves no half-made object, as the copied members are destroyed again.
GameConfigEvent::GameConfigEvent(const String& gameVersion, const Vector_EventTypeInfo& eventTypes, const String& customData)
    : gameStartEventGameVersion(gameVersion), eventTypesForSaveGame(eventTypes), gameStartEventCustomData(customData) {
  Library::Enter("GameConfigEvent");
}

// Enters the library once more, after the event part has already done so in its own constructor;
// either step can end the configuration with an exception.
GameConfig::GameConfig(const ApplicationId& id, const String& buildId, const GameConfigEvent& event)
    : applicationId(id), applicationBuildId(buildId), gameConfigEvent(event) {
  Library::Enter("GameConfig");
}

EventInfoCustom::EventInfoCustom(const String& eventName) : name(eventName) { Library::Enter("EventInfoCustom"); }

// Differs from the other constructor only in filling customDataJson, which pushEvent later tests
// to decide whether data goes along.
EventInfoCustom::EventInfoCustom(const String& eventName, const String& customData)
    : name(eventName), customDataJson(customData) {
  Library::Enter("EventInfoCustom");
}

// Each call polls the library before reading the flag, so the attempt moves on only as far as
// someone keeps asking. A caller that waits must call this repeatedly and not just look at
// hasSucceeded.
bool AsyncResult_Empty::isProcessing() const {
  Library::Poll(*attempt_);
  return attempt_->processing;
}

// Does not poll. False means either still running or failed, so it tells of a failure only after
// isProcessing has returned false.
bool AsyncResult_Empty::hasSucceeded() const { return !attempt_->processing && attempt_->succeeded; }

// Never returns null: a missing or empty queue gives type None. Otherwise the front entry is
// removed and its number cast to the enum, so 3 becomes SessionExtensionFailed.
std::unique_ptr<AuthenticationNotification> AuthenticationNotificationListener::popNotification() {
  auto type = AuthenticationNotificationType::None;
  if (queue_ && !queue_->empty()) {
    type = static_cast<AuthenticationNotificationType>(queue_->front());
    queue_->pop_front();
  }
  return std::make_unique<AuthenticationNotification>(type);
}

// Makes a new object on each call from the profile id the library reports at that moment; an info
// fetched earlier does not change.
std::unique_ptr<SessionInfo> AuthenticationClient::getSessionInfo() {
  return std::make_unique<SessionInfo>(Guid(Library::SessionProfileId()));
}

std::unique_ptr<AuthenticationNotificationListener> AuthenticationClient::createNotificationListener() {
  return std::make_unique<AuthenticationNotificationListener>(Library::CreateNotificationListener());
}

// Copies the event into the library's own struct, so the caller's event may go away after the
// call. Missing data stays nullopt, which keeps it distinct from an empty text.
PushEventResult EventClient::pushEvent(const EventInfoCustom& event) {
  Library::PushedEvent pushed{event.name.getUtf8(), std::nullopt};
  if (event.customDataJson) pushed.customDataJson = event.customDataJson->getUtf8();
  return static_cast<PushEventResult>(Library::PushEvent(pushed));
}

// Returns at once with a handle on the attempt, which is shared with the library; the outcome is
// learned by polling that handle.
std::unique_ptr<AsyncResult_Empty> Facade::createSession(const PlayerCredentialsSilent&) {
  return std::make_unique<AsyncResult_Empty>(Library::CreateSession());
}

void Facade::deleteSession() { Library::DeleteSession(); }

std::unique_ptr<String> PlatformHelper::getDeviceId() { return std::make_unique<String>(Library::DeviceId()); }

void vantservices::initializeSdk() {
  Library::InitializeSdk();
  const int injected = Library::InjectActivityJava();
  engine::Log::Info("injectActivityJava : " + std::to_string(injected));
}

// Flattens the nested configuration objects into the library's plain struct. Event types are
// passed only as a count, which is 0 with Vector_EventTypeInfo as it stands. The answer is cast by
// number, so 0 is Success and 2 is AlreadyConfigured.
ConfigureResult vantservices::configureSdk(const GameConfig& gameConfig) {
  Library::Configuration configuration;
  configuration.applicationId = gameConfig.applicationId.guidText();
  configuration.applicationBuildId = gameConfig.applicationBuildId.getUtf8();
  configuration.gameVersion = gameConfig.gameConfigEvent.gameStartEventGameVersion.getUtf8();
  configuration.eventTypesForSaveGame = gameConfig.gameConfigEvent.eventTypesForSaveGame.size();
  configuration.gameStartCustomData = gameConfig.gameConfigEvent.gameStartEventCustomData.getUtf8();
  return static_cast<ConfigureResult>(Library::ConfigureSdk(configuration));
}

// The enum's values must keep matching the library's numbers here too: 0 is Success, 1 is
// NotInitialized.
UninitializeResult vantservices::uninitializeSdk() { return static_cast<UninitializeResult>(Library::UninitializeSdk()); }

}  // namespace VantServices
