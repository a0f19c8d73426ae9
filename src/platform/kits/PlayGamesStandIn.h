#pragma once
#include <functional>
#include <string>

#include "foundation/records/SerializableDataBase.h"
#include "platform/kits/SignInAnswer.h"

namespace Lanternfall::Platform {

// Stands in for the Play Games service's local user. No such service exists
// here: an authentication completes in a later frame on the main thread (at
// once when no engine runs) as the answer command says (failure until told
// otherwise).
class PlayGamesStandIn {
 public:
  // completion(success).
  static void Authenticate(std::function<void(bool)> completion);
  static bool IsAuthenticated();
  // None while nobody is signed in.
  static Kestrix::BaseGame::Nullable<std::string> UserId();
  static void SignOut();

  // Commands: what the next authentications answer, and the id they sign in as.
  static void SetAnswer(SignInAnswer answer);
  static void SetUserId(std::string id);
  // Signed out, failing, the default id.
  static void Reset();
};

}  // namespace Lanternfall::Platform
