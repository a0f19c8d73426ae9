#pragma once
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientsdk/service/EngineSingleton.h"
#include "engine/device/Log.h"
#include "engine/net/IHttpClient.h"
#include "engine/routine/Routine.h"

namespace Kestrix::ClientSDK {

// Reports unexpected exceptions to the game server as traps: one small JSON
// record per distinct exception, posted to the root URL + "/pendrix/v1".
// Exceptions reach it from the engine's log on any thread; it counts them in a
// locked table and uploads the new ones from the main thread. A trap raised
// before the root URL is known waits for it. The engine HTTP client it is given
// is polled by the frame loop's owner.
class PendrixClient : public EngineSingleton<PendrixClient> {
 public:
  struct TrapExceptionData {
    std::string devicePlatform;
    std::string deviceId;
    std::string gameMainVersion;
    std::string gameBuildId;
    std::string gamePatchId;
    std::string profileId;
    std::string sessionId;
    std::string exceptionSource;
    std::string exceptionMessage;
    std::string exceptionStackTrace;
  };
  struct TrapData {
    std::string type = "exception";
    TrapExceptionData data;
    // Compact, members in this order.
    std::string ToJson() const;
  };

  static constexpr const char* PendrixRelativeUrl = "/pendrix/v1";
  // Distinct exceptions remembered in one run. Past this, new ones are neither
  // counted nor sent: a storm of varying messages must not grow memory or flood the server.
  static constexpr size_t MaxExceptionSignatures = 1024;

  explicit PendrixClient(std::shared_ptr<engine::net::IHttpClient> transport);
  // A copy has the switches, not the table or the log hook.
  PendrixClient(const PendrixClient& other);
  ~PendrixClient() override;

  // Only the Android switch is read here; it gates every report and the log hook.
  bool catchExceptionOnEditor = false;
  bool catchExceptionOnIOS = false;
  bool catchExceptionOnAndroid = false;
  int exceptionTimeOut = 180;
  bool isExceptionHandlingSetup = false;

  bool CatchExceptionEnabled() const { return catchExceptionOnAndroid; }
  // Echoes each trapped log entry as three error lines.
  bool EnableExceptionEngineDebugOutput() const;
  void SetEnableExceptionEngineDebugOutput(bool enable);

  // Installs the log hook on the scene's instance when it has the switch set.
  static void Init();
  void SetupExceptionHandling();
  void RemoveExceptionHandling();
  // The log hook; any thread.
  void HandleException(std::string_view condition, std::string_view stackTrace, engine::LogLevel type);
  // Main thread or any: the trap is uploaded from the main thread.
  void ReportException(const std::string& type, const std::string& message, const std::string& stackTrace);
  void ReportIapTessaroError(const std::string& message);

  // How often each distinct exception was seen in this run, by signature (the
  // MD5 of source + message + stack trace).
  std::map<std::string, int> ExceptionCounters() const;
  // Traps counted but not yet handed to an upload.
  size_t WaitingTrapCount() const;

  // Facts written into every trap; set on the main thread.
  static std::string RootUrl();
  static void SetRootUrl(std::string value);
  static std::string DevicePlatform();
  static void SetDevicePlatform(std::string value);
  static std::string DeviceId();
  static void SetDeviceId(std::string value);
  static std::string GameMainVersion();
  static void SetGameMainVersion(std::string value);
  static std::string GameBuildId();
  static void SetGameBuildId(std::string value);
  static std::string GamePatchId();
  static void SetGamePatchId(std::string value);
  static std::string ProfileId();
  static void SetProfileId(std::string value);
  static std::string SessionId();
  static void SetSessionId(std::string value);

 protected:
  void OnEngineUpdate() override;
  void OnDestroy() override;

 private:
  struct Trap {
    std::string source;
    std::string message;
    std::string stackTrace;
  };
  // Shared with the log hook, which may still run on another thread while the
  // component goes away.
  struct TrapTable {
    mutable std::mutex lock;
    std::map<std::string, int> exceptionCounters;
    std::vector<Trap> waiting;
    bool fullLogged = false;
    std::atomic<bool> debugOutput{false};
  };

  static void HandleLogEntry(TrapTable& table, std::string_view condition, std::string_view stackTrace,
                             engine::LogLevel type);
  static void PushExceptionToNetTrap(TrapTable& table, std::string source, std::string message,
                                     std::string stackTrace);
  // Root + relative URL; none while the root is empty.
  static std::optional<std::string> ExceptionTrapUrl();
  void StartWaitingUploads();
  engine::Routine SendNetTrapRequst(std::string url, std::string content);

  std::shared_ptr<engine::net::IHttpClient> transport;
  std::shared_ptr<TrapTable> table;
  int listenerId = -1;
  bool waitLogged = false;
};

}  // namespace Kestrix::ClientSDK
