/*
 * Authenticate turns the configured answer into a completion on the main thread, and a success
 * updates the one State that IsAuthenticated and UserId read.
 */
#include "platform/kits/PlayGamesStandIn.h"

#include <utility>

#include "engine/routine/MainThread.h"

namespace Lanternfall::Platform {

namespace {

struct State {
  SignInAnswer answer = SignInAnswer::Fail;
  std::string userId = "g-player";
  bool authenticated = false;
  // Copied from userId at sign-in, so a later SetUserId does not rename the player already signed
  // in.
  std::string signedInAs;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void PlayGamesStandIn::Authenticate(std::function<void(bool)> completion) {
  // The answer is fixed at the request, but finish reads userId when it runs, so a SetUserId in
  // between still counts.
  const SignInAnswer answer = TheState().answer;
  auto finish = [answer, completion = std::move(completion)] {
    State& state = TheState();
    // Fail and Cancel both reach the completion as false and leave an earlier sign-in untouched.
    if (answer == SignInAnswer::Success) {
      state.authenticated = true;
      state.signedInAs = state.userId;
    }
    if (completion) completion(answer == SignInAnswer::Success);
  };
  if (!engine::MainThread::Post(finish)) finish();
}

bool PlayGamesStandIn::IsAuthenticated() { return TheState().authenticated; }

Kestrix::BaseGame::Nullable<std::string> PlayGamesStandIn::UserId() {
  if (!TheState().authenticated) return std::nullopt;
  return TheState().signedInAs;
}

void PlayGamesStandIn::SignOut() {
  TheState().authenticated = false;
  TheState().signedInAs.clear();
}

void PlayGamesStandIn::SetAnswer(SignInAnswer answer) { TheState().answer = answer; }
void PlayGamesStandIn::SetUserId(std::string id) { TheState().userId = std::move(id); }
void PlayGamesStandIn::Reset() { TheState() = State(); }

}  // namespace Lanternfall::Platform
