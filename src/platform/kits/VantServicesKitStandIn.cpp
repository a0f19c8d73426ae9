/*
 * Simulates a native services library in memory, with one shared state behind the static methods.
 * The steering methods set values that later library entries read. Those entries, apart from Poll,
 * start with Enter, which throws before anything is recorded or changed. CreateSession hands out a
 * shared attempt, and either Poll or AnswerSession ends it; only a successful end opens the
 * session.
 */
#include "platform/kits/VantServicesKitStandIn.h"

#include <algorithm>
#include <set>

#include "engine/device/DeviceInfo.h"
#include "engine/time/Time.h"
#include "platform/services/vantservices/VantServicesException.h"

namespace Lanternfall::Platform {

namespace {

constexpr int kSessionExtensionFailed = 3;

// The initial values describe the healthy library. Reset assigns a fresh State, so a new setting
// is reset as long as its default stands here.
struct State {
  bool reachable = true;
  // Names stay in here until Reset; a failing entry does not recover after one error.
  std::set<std::string> failing;
  int configureResult = 0;
  bool autoOpen = true;
  std::string profileId = "6f1c2a9e-3b7d-4e58-9a0c-2d4b8e1f7c35";
  int pushResult = 0;
  // Unset means the device's own identifier is reported; an empty string set by a test is reported
  // as it is.
  std::optional<std::string> deviceId;
  bool sessionOpen = false;
  std::string sessionProfileId;
  std::vector<std::shared_ptr<VantServicesKitStandIn::Attempt>> attempts;
  // The queues belong to whoever created the listeners. An expired pointer stays in the list, and
  // Notify skips it.
  std::vector<std::weak_ptr<VantServicesKitStandIn::NotificationQueue>> listeners;
  std::vector<std::string> calls;
  std::vector<VantServicesKitStandIn::PushedEvent> pushed;
  std::optional<VantServicesKitStandIn::Configuration> configuration;
};

State& state() {
  static State s;
  return s;
}

// A refusal changes only the attempt, so a session that is already open stays open. The profile id
// is copied at opening; a later SetProfileId does not alter the open session.
void Open(VantServicesKitStandIn::Attempt& attempt, bool opened) {
  attempt.processing = false;
  attempt.succeeded = opened;
  if (!opened) return;
  state().sessionOpen = true;
  state().sessionProfileId = state().profileId;
}

}  // namespace

// Attempts and queues still held by the binding live on but are forgotten here: AnswerSession no
// longer finds those attempts, and Notify no longer reaches those queues.
void VantServicesKitStandIn::Reset() { state() = State(); }
void VantServicesKitStandIn::SetReachable(bool reachable) { state().reachable = reachable; }
void VantServicesKitStandIn::FailEntry(const std::string& entry) { state().failing.insert(entry); }
void VantServicesKitStandIn::SetConfigureResult(int result) { state().configureResult = result; }
void VantServicesKitStandIn::SetAutoOpenSessions(bool automatic) { state().autoOpen = automatic; }

// Ended attempts stay in the list, in order of creation, and are passed over: with the first of
// three ended, the second is answered. An automatic attempt that has not been polled open yet can
// be answered too.
bool VantServicesKitStandIn::AnswerSession(bool opened) {
  for (auto& attempt : state().attempts) {
    if (!attempt->processing) continue;
    Open(*attempt, opened);
    return true;
  }
  return false;
}

size_t VantServicesKitStandIn::pendingSessions() {
  return std::count_if(state().attempts.begin(), state().attempts.end(),
                       [](const auto& attempt) { return attempt->processing; });
}

void VantServicesKitStandIn::SetProfileId(const std::string& profileId) { state().profileId = profileId; }

void VantServicesKitStandIn::FailSessionExtension() {
  state().sessionOpen = false;
  Notify(kSessionExtensionFailed);
}

void VantServicesKitStandIn::Notify(int notificationType) {
  for (const auto& listener : state().listeners) {
    if (auto queue = listener.lock()) queue->push_back(notificationType);
  }
}

void VantServicesKitStandIn::SetPushResult(int result) { state().pushResult = result; }
void VantServicesKitStandIn::SetDeviceId(const std::string& deviceId) { state().deviceId = deviceId; }

const std::vector<std::string>& VantServicesKitStandIn::calls() { return state().calls; }
const std::vector<VantServicesKitStandIn::PushedEvent>& VantServicesKitStandIn::pushedEvents() { return state().pushed; }
const std::optional<VantServicesKitStandIn::Configuration>& VantServicesKitStandIn::configuration() {
  return state().configuration;
}
bool VantServicesKitStandIn::sessionOpen() { return state().sessionOpen; }

// The reachability test comes first, so an entry that is both unreachable and failing reports that
// it can't be reached. A refused entry is missing from calls().
void VantServicesKitStandIn::Enter(const std::string& entry) {
  if (!state().reachable) throw VantServices::VantServicesException("vantservices: " + entry + " can't be reached");
  if (state().failing.count(entry)) throw VantServices::VantServicesException("vantservices: " + entry + " failed");
  state().calls.push_back(entry);
}

void VantServicesKitStandIn::InitializeSdk() { Enter("initializeSdk"); }

int VantServicesKitStandIn::InjectActivityJava() {
  Enter("injectActivityJava");
  return 0;
}

int VantServicesKitStandIn::ConfigureSdk(const Configuration& configuration) {
  Enter("configureSdk");
  // Kept even when the result set by the test is a refusal, so a test can still see what was
  // passed.
  state().configuration = configuration;
  return state().configureResult;
}

int VantServicesKitStandIn::UninitializeSdk() {
  Enter("uninitializeSdk");
  state().sessionOpen = false;
  return 0;
}

std::shared_ptr<VantServicesKitStandIn::Attempt> VantServicesKitStandIn::CreateSession() {
  Enter("createSession");
  auto attempt = std::make_shared<Attempt>();
  attempt->madeInFrame = engine::Time::frameCount();
  // Copied into the attempt, so switching automatic opening later affects only attempts made
  // afterwards.
  attempt->automatic = state().autoOpen;
  state().attempts.push_back(attempt);
  return attempt;
}

// An attempt made in frame 10 stays pending when polled in frame 10 and opens when polled in frame
// 11. Nothing opens it without a poll. Polling does not go through Enter, so it is not recorded
// and does not throw.
void VantServicesKitStandIn::Poll(Attempt& attempt) {
  if (attempt.processing && attempt.automatic && engine::Time::frameCount() > attempt.madeInFrame) Open(attempt, true);
}

void VantServicesKitStandIn::DeleteSession() {
  Enter("deleteSession");
  state().sessionOpen = false;
}

// Gives the id of the session opened last, even after that session has closed; empty before the
// first one.
std::string VantServicesKitStandIn::SessionProfileId() {
  Enter("getSessionInfo");
  return state().sessionProfileId;
}

std::shared_ptr<VantServicesKitStandIn::NotificationQueue> VantServicesKitStandIn::CreateNotificationListener() {
  Enter("createNotificationListener");
  auto queue = std::make_shared<NotificationQueue>();
  state().listeners.push_back(queue);
  return queue;
}

int VantServicesKitStandIn::PushEvent(const PushedEvent& event) {
  Enter("pushEvent");
  // A refused push still appears in calls(), but not among the pushed events.
  if (state().pushResult == 0) state().pushed.push_back(event);
  return state().pushResult;
}

std::string VantServicesKitStandIn::DeviceId() {
  Enter("getDeviceId");
  return state().deviceId ? *state().deviceId : engine::DeviceInfo::deviceId();
}

}  // namespace Lanternfall::Platform
