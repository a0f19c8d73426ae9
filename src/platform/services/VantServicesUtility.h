#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/json/JsonValue.h"
#include "foundation/records/SerializableDataBase.h"
#include "platform/services/vantservices/AuthenticationNotificationListener.h"
#include "platform/services/vantservices/Facade.h"
#include "platform/services/vantservices/SessionInfo.h"

namespace Lanternfall::Platform {

// Owns the maker's services library for the run: configures it once, keeps a
// silent player session open (opening it again, each time a little later, when
// an attempt fails or the session is lost) and sends custom events, holding
// them back while no session is open. Lives on an object of its own that
// survives scene loads; destroying it (the app closing) ends the session.
class VantServicesUtility : public engine::Component {
 public:
  enum class State { Invaild = 0, Initialized = 1, Connected = 2, Disconnected = 3 };
  enum class GameVersion { UAT = 0, Dev = 1, Full = 2, Trial = 3, Demo = 4, FreeWeekend = 5, Beta = 6 };

  // An event as its sender handed it over; data is a key-value object or null (none).
  struct EventData {
    std::string name;
    engine::json::JsonValue data;
  };

  // Seconds added to the wait before each further retry.
  static constexpr float RetryInterval = 5.0f;

  // The keeper; made, on an object named "VantServicesUtility", when there is
  // none or its object was destroyed.
  static VantServicesUtility& Instance();

  void Initialize(const std::string& appId, GameVersion gameVersion, uint32_t betaNumber);
  static std::string GetGameVersionStr(GameVersion gameVersion, uint32_t betaNumber);

  // Pushes the event while a session is open, queues it while one is awaited,
  // drops it (with a warning) before the library is configured.
  void SendEventCustom(const std::string& evtName, engine::json::JsonValue data);
  void SendEventCustom(const EventData& evt);

  // The profile id of the latest session that opened; none before the first.
  const Kestrix::BaseGame::Nullable<std::string>& ProfileID() const { return profileID_; }
  // The open session's info (owned by the caller); false and none unless connected.
  bool TryGetSessionInfo(std::unique_ptr<VantServices::SessionInfo>& sessionInfo);
  void ResetRetryCounter() { retryCounter_ = 0; }

  State state() const { return state_; }
  uint32_t retryCounter() const { return retryCounter_; }
  const std::deque<EventData>& queuedEvents() const { return eventQueue_; }

  static const char* ToString(State state);
  static const char* ToString(GameVersion gameVersion);
  // Custom data as one compact JSON object.
  static std::string CustomDataJson(const engine::json::JsonValue& data);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine DoInitialize(std::string appId, std::string gameVersion);
  engine::Routine Auth();
  void Reauth();
  engine::Routine DoReauth(float waittingTime);
  void HandleAuthenticationNotifications();

  Kestrix::BaseGame::Nullable<std::string> profileID_;
  static inline engine::Handle<VantServicesUtility> instance;
  std::deque<EventData> eventQueue_;
  std::unique_ptr<VantServices::Facade> facade_;
  State state_ = State::Invaild;
  uint32_t retryCounter_ = 0;
  std::unique_ptr<VantServices::AuthenticationNotificationListener> authenticationNotification_;
};

}  // namespace Lanternfall::Platform
