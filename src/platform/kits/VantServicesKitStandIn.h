#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Lanternfall::Platform {

// Stands in for the maker's native services library. By default it behaves as
// a healthy library: configuration succeeds and a session attempt opens one
// frame after it was made. Tests steer it: refuse the configuration, leave
// session attempts pending and answer them, make an entry unreachable, lose the
// session (a failed extension), refuse pushes. Every entry the binding reaches
// is recorded by name, in calling order. Main thread only.
class VantServicesKitStandIn {
 public:
  // One session attempt, shared with the binding's asynchronous result.
  struct Attempt {
    bool processing = true;
    bool succeeded = false;
    int madeInFrame = 0;
    bool automatic = true;
  };
  // Notification types waiting in one listener, oldest first.
  using NotificationQueue = std::deque<int>;
  struct PushedEvent {
    std::string name;
    std::optional<std::string> customDataJson;
  };
  struct Configuration {
    std::string applicationId;
    std::string applicationBuildId;
    std::string gameVersion;
    size_t eventTypesForSaveGame = 0;
    std::string gameStartCustomData;
  };

  // --- steering (tests) ---
  static void Reset();
  // Unreachable: every entry raises a library error.
  static void SetReachable(bool reachable);
  // This entry ("configureSdk", "createSession", "pushEvent", "GameConfig",
  // "GameConfigEvent", "EventInfoCustom", "getDeviceId", ...) raises a library error.
  static void FailEntry(const std::string& entry);
  static void SetConfigureResult(int result);
  // Off: attempts stay pending until AnswerSession.
  static void SetAutoOpenSessions(bool automatic);
  // Ends the oldest pending attempt; false when none is pending.
  static bool AnswerSession(bool opened);
  static size_t pendingSessions();
  // Profile id of the sessions that open from now on.
  static void SetProfileId(const std::string& profileId);
  // The session is lost: every listener made so far hears SessionExtensionFailed.
  static void FailSessionExtension();
  static void Notify(int notificationType);
  static void SetPushResult(int result);
  // The device id it reports; by default the device's own identifier.
  static void SetDeviceId(const std::string& deviceId);

  // --- records ---
  static const std::vector<std::string>& calls();
  static const std::vector<PushedEvent>& pushedEvents();
  static const std::optional<Configuration>& configuration();
  static bool sessionOpen();

  // --- the library's entries (the binding) ---
  // Raises the library error when the entry is unreachable or failing.
  static void Enter(const std::string& entry);
  static void InitializeSdk();
  static int InjectActivityJava();
  static int ConfigureSdk(const Configuration& configuration);
  static int UninitializeSdk();
  static std::shared_ptr<Attempt> CreateSession();
  // Polls an attempt: an automatic one opens once a frame has passed since it was made.
  static void Poll(Attempt& attempt);
  static void DeleteSession();
  static std::string SessionProfileId();
  static std::shared_ptr<NotificationQueue> CreateNotificationListener();
  static int PushEvent(const PushedEvent& event);
  static std::string DeviceId();
};

}  // namespace Lanternfall::Platform
