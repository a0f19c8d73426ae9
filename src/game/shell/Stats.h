#pragma once
// Counters and identifiers kept in the preference store. Every write is
// flushed at once, so a crash right after it keeps the value.
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall {

class Stats {
 public:
  static constexpr const char* ChoiceOrderKey = "ChoiceOrder";
  static constexpr const char* TextOrderKey = "TextOrder";
  static constexpr const char* FlurryXPKey = "FlurryXP";
  static constexpr const char* HasRatedKey = "RatingPopup_HasRated";
  static constexpr const char* RatingPopupAlreadyShownKey = "RatingPopup_AlreadyShown";
  static constexpr const char* LastInterstitialRefillCountKey = "LastInterstitialRefillCount";
  static constexpr const char* StepNumberKey = "stepNum";
  static constexpr const char* SessionCountChoiceKey = "SessionChoiceCount";
  static constexpr const char* MaximumChoiceKey = "Maximum_Choice";
  static constexpr const char* UdidKey = "UDID";
  static constexpr const char* TrackingUidKey = "TrackingUid";
  static constexpr const char* InstallDateKey = "installDate";

  static int choiceOrder();
  static void SetChoiceOrder(int value);
  static int textOrder();
  static void SetTextOrder(int value);
  static int flurryXP();
  static void SetFlurryXP(int value);
  // Stored as 1 or 0; only 1 reads true.
  static bool hasRated();
  static void SetHasRated(bool value);
  static bool ratingPopupAlreadyShown();
  static void SetRatingPopupAlreadyShown(bool value);
  static int lastInterstitialRefillCount();
  static void SetLastInterstitialRefillCount(int value);
  static int stepNumber();
  static void SetStepNumber(int value);
  static int sessionCountChoice();
  static void SetSessionCountChoice(int value);
  static std::string maximumChoice();
  static void SetMaximumChoice(const std::string& value);
  // None until set; setting empty or none text keeps the stored one.
  static Kestrix::BaseGame::Nullable<std::string> udid();
  static void SetUdid(const Kestrix::BaseGame::Nullable<std::string>& value);
  static std::string trackingUid();
  static void SetTrackingUid(const std::string& value);
  // Unix seconds of the first read, stored as decimal text.
  static int64_t pollexInstallDate();
  static void SetPollexInstallDate(int64_t value);

  // In memory only; filled by RequestAdIdAsync.
  static Kestrix::BaseGame::Nullable<std::string> advertisingId();
  static void SetAdvertisingId(const Kestrix::BaseGame::Nullable<std::string>& value);

  // Not kept: they read their defaults whatever was written.
  static int outOfEnergyCount() { return 0; }
  static void SetOutOfEnergyCount(int) {}
  static int iapCount() { return 0; }
  static void SetIapCount(int) {}
  static int sessionCount() { return 0; }
  static void SetSessionCount(int) {}
  static uint64_t globalPlayedTime() { return 0; }
  static void SetGlobalPlayedTime(uint64_t) {}
  static std::string maximumProgression() { return "S01E01"; }
  static void SetMaximumProgression(const std::string&) {}

  // Counters and flags back to their defaults; the choice maximum, the
  // device id and the install date stay.
  static void ResetAll();
  // The platform's answer replaces advertisingId in a later frame.
  static void RequestAdIdAsync();
};

}  // namespace Lanternfall
