#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Lanternfall::Platform {

// Stands in for the rewarded-video advert kit. It keeps the user id and app
// key it is given; it has no video until told otherwise. Tests (and nothing
// else) make a video ready and decide how the next shown one goes: watched to
// the end, skipped before its reward, or failing to show. The kit's events
// arrive on the main thread between frames, as a phone kit's do.
class AdvertKitStandIn {
 public:
  enum class Outcome { Watched, Skipped, ShowFailed };
  static constexpr const char* kPlacement = "DefaultRewardedVideo";
  static constexpr const char* kShowFailedError = "video could not be shown";
  static constexpr const char* kNoVideoError = "no rewarded video available";

  // The kit's events.
  static engine::Event<>& onRewardedVideoAdOpenedEvent();
  static engine::Event<const std::string&>& onRewardedVideoAdRewardedEvent();
  static engine::Event<>& onRewardedVideoAdClosedEvent();
  static engine::Event<bool>& onRewardedVideoAvailabilityChangedEvent();
  static engine::Event<const std::string&>& onRewardedVideoAdShowFailedEvent();
  static engine::Event<>& onRewardedVideoAdStartedEvent();
  static engine::Event<>& onRewardedVideoAdEndedEvent();

  static void SetUserId(const std::string& userId);
  static void Init(const std::string& appKey);
  static bool IsRewardedVideoAvailable();
  // Opens the ready video; the events follow in later frames. One video plays
  // at a time: asking again while one plays changes nothing.
  static void ShowRewardedVideo();

  // Steering: a video is ready (told to the listeners when it changes after Init);
  // how the next shown video goes, and how long it plays.
  static void SetVideoReady(bool ready);
  static void SetNextOutcome(Outcome outcome, double seconds = 30.0);

  static const std::string& userId();
  static const std::string& appKey();
  static bool initialized();
  static int initCount();
  static int shownCount();
  static void Reset();
};

}  // namespace Lanternfall::Platform
