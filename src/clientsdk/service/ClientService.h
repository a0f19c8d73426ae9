#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "clientsdk/service/IClientServiceEnvironment.h"
#include "clientsdk/service/IErrorHandler.h"
#include "clientsdk/startup/RedirectClient.h"
#include "clientsdk/startup/RedirectionResult.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/util/routines/WaitForTaskFinish.h"

// Finds the game server's root URL before the first login: the configured host
// is asked through the redirect query which server this build should use. One
// component in the start scene, kept for the run. Failures are shown to the
// player and retried inside, so Initialize's awaitable finishes only with an
// address; after the first success it answers at once.
class ClientService : public engine::Component {
 public:
  using Task = Framework::Utils::WaitForTaskFinish<std::string>;

  // The network code RedirectError: shown as a network alert whose button retries.
  static constexpr int32_t RedirectErrorCode = 0x160002;
  // InvalidClientVersion: the alert that asks the player to update the app.
  static constexpr int32_t VersionErrorCode = 0x1004;
  static constexpr double RetryDelaySeconds = 1.0;

  // One attempt of a lookup; the code says which alert its failure shows.
  class Attempt : public Task {
   public:
    int32_t alertCode = RedirectErrorCode;
  };

  // The game's collaborators, supplied at start-up before the first Initialize.
  static void SetEnvironment(std::shared_ptr<Kestrix::ClientSDK::IClientServiceEnvironment> environment);
  static void SetErrorHandler(std::shared_ptr<Kestrix::ClientSDK::IErrorHandler> errorHandler);

  // The live instance, or null.
  static ClientService* instance();

  // Set once a lookup has succeeded; from then on the stored address is answered.
  bool isInited = false;
  std::string gameServerAddress;

  // Every call makes its own awaitable; it finishes only with the root URL.
  static std::shared_ptr<Task> Initialize();

  static void DoInitialize(std::shared_ptr<Attempt> task);
  engine::Routine DoInit(std::shared_ptr<Attempt> task);
  // The started routine, or an empty handle when the task finished at once.
  engine::RoutineHandle CheckRedirect(std::shared_ptr<Attempt> task, std::string gameServerAddress);
  engine::Routine DoCheckRedirect(std::shared_ptr<Attempt> task, Kestrix::ClientSDK::RedirectClient* redirectClient,
                                  std::string gameServerAddress);
  static void OnCheckRedirectDone(const std::shared_ptr<Attempt>& task,
                                  const Kestrix::ClientSDK::RedirectionResult& result,
                                  const std::string& gameServerAddress);

 protected:
  void Awake() override;

 private:
  struct Call;
  static void Try(const std::shared_ptr<Call>& call);
  static void OnAttemptFinished(const std::shared_ptr<Call>& call, const Attempt& attempt);
};
