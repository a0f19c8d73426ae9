/*
 * Plays the part of a rewarded-video kit with scripted results. All settings, counters and events
 * sit in one State object; showing a video reads the chosen outcome and posts the matching events
 * through Later to the main thread. A video can be shown only after both Init and
 * SetVideoReady(true), in either order. Reset swaps in a fresh State and raises the generation,
 * which cancels posts still waiting.
 */
#include "platform/kits/AdvertKitStandIn.h"

#include <memory>

#include "engine/routine/MainThread.h"

namespace Lanternfall::Platform {

namespace {

// The listeners live here beside the settings, so replacing the object drops them too.
struct State {
  std::string userId;
  std::string appKey;
  bool initialized = false;
  int initCount = 0;
  bool ready = false;
  AdvertKitStandIn::Outcome outcome = AdvertKitStandIn::Outcome::Watched;
  double seconds = 30.0;
  int shown = 0;
  bool onScreen = false;
  engine::Event<> opened;
  engine::Event<const std::string&> rewarded;
  engine::Event<> closed;
  engine::Event<bool> availability;
  engine::Event<const std::string&> showFailed;
  engine::Event<> started;
  engine::Event<> ended;
};

std::unique_ptr<State>& current() {
  static std::unique_ptr<State> s = std::make_unique<State>();
  return s;
}

// Counts resets, so that events posted before one are not delivered after it.
int& generation() {
  // Kept outside State because it must survive a reset; inside, it would start again at 0 and old
  // posts would match.
  static int g = 0;
  return g;
}

State& state() { return *current(); }

// Delivers in a later frame, unless the kit was reset meanwhile.
void Later(std::function<void(State&)> deliver, double delaySeconds = 0.0) {
  // Taken when posting and compared when running: a post made at generation 0 is dropped if a
  // Reset has raised it to 1.
  const int at = generation();
  engine::MainThread::Post(
      [at, deliver = std::move(deliver)] {
        if (generation() == at) deliver(state());
      },
      delaySeconds);
}

}  // namespace

// These references point into the current State, so after Reset callers must fetch the event again
// and subscribe anew.
engine::Event<>& AdvertKitStandIn::onRewardedVideoAdOpenedEvent() { return state().opened; }
engine::Event<const std::string&>& AdvertKitStandIn::onRewardedVideoAdRewardedEvent() { return state().rewarded; }
engine::Event<>& AdvertKitStandIn::onRewardedVideoAdClosedEvent() { return state().closed; }
engine::Event<bool>& AdvertKitStandIn::onRewardedVideoAvailabilityChangedEvent() { return state().availability; }
engine::Event<const std::string&>& AdvertKitStandIn::onRewardedVideoAdShowFailedEvent() { return state().showFailed; }
engine::Event<>& AdvertKitStandIn::onRewardedVideoAdStartedEvent() { return state().started; }
engine::Event<>& AdvertKitStandIn::onRewardedVideoAdEndedEvent() { return state().ended; }

void AdvertKitStandIn::SetUserId(const std::string& userId) { state().userId = userId; }

void AdvertKitStandIn::Init(const std::string& appKey) {
  state().appKey = appKey;
  state().initialized = true;
  // Repeated calls are counted, and each one replaces the app key.
  ++state().initCount;
}

bool AdvertKitStandIn::IsRewardedVideoAvailable() { return state().initialized && state().ready; }

void AdvertKitStandIn::ShowRewardedVideo() {
  if (!IsRewardedVideoAvailable()) {
    // A refusal is also reported through an event in a later frame, and does not count as shown.
    Later([](State& s) { s.showFailed.Invoke(kNoVideoError); });
    return;
  }
  // One video at a time: a show asked for while one plays changes nothing.
  if (state().onScreen) return;
  state().onScreen = true;
  // A show that goes on to fail is counted as well.
  ++state().shown;
  const double seconds = state().seconds;
  switch (state().outcome) {
    case Outcome::ShowFailed:
      Later([](State& s) {
        // Cleared before the event, so a listener can ask for another video from its handler.
        s.onScreen = false;
        s.showFailed.Invoke(kShowFailedError);
      });
      return;
    case Outcome::Skipped:
    case Outcome::Watched: {
      // Copied now, so a SetNextOutcome call during play affects only later shows. With the
      // default 30 seconds, a watched video gives opened and started first, then ended, rewarded
      // and closed after 30 seconds. A skipped one gives only closed at that point.
      const bool watched = state().outcome == Outcome::Watched;
      Later([](State& s) {
        s.opened.Invoke();
        s.started.Invoke();
      });
      // A skipped video closes before its end and its reward.
      Later(
          [watched](State& s) {
            if (watched) {
              s.ended.Invoke();
              s.rewarded.Invoke(kPlacement);
            }
            s.onScreen = false;
            s.closed.Invoke();
          },
          seconds);
      return;
    }
  }
}

void AdvertKitStandIn::SetVideoReady(bool ready) {
  const bool changed = state().ready != ready;
  state().ready = ready;
  // A change before Init is stored but not announced, and Init does not announce it later either.
  if (changed && state().initialized) Later([ready](State& s) { s.availability.Invoke(ready); });
}

void AdvertKitStandIn::SetNextOutcome(Outcome outcome, double seconds) {
  // The outcome is not used up by a show; it holds until it is set again or Reset.
  state().outcome = outcome;
  state().seconds = seconds;
}

const std::string& AdvertKitStandIn::userId() { return state().userId; }
const std::string& AdvertKitStandIn::appKey() { return state().appKey; }
bool AdvertKitStandIn::initialized() { return state().initialized; }
int AdvertKitStandIn::initCount() { return state().initCount; }
int AdvertKitStandIn::shownCount() { return state().shown; }

void AdvertKitStandIn::Reset() {
  ++generation();
  current() = std::make_unique<State>();
}

}  // namespace Lanternfall::Platform
