/*
 * Keeps counters, flags and identifiers in PlayerPrefs, and the advertising id in memory. Stored
 * values are read from PlayerPrefs on each call, with 0, false, empty text or null standing in for
 * a missing one; only the install date creates its value on reading. Writes go through WriteInt or
 * WriteString, which set the value and then save.
 */
#include "game/shell/Stats.h"

#include <optional>

#include "engine/device/DeviceInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/routine/MainThread.h"
#include "engine/text/NumberText.h"
#include "engine/time/Time.h"

namespace Lanternfall {

using engine::PlayerPrefs;
using Kestrix::BaseGame::Nullable;

namespace {

// Null until SetAdvertisingId or the answer to RequestAdIdAsync assigns it, and gone when the
// process ends.
Nullable<std::string> s_advertisingId;

// A setter that bypassed these two helpers would have to call Save itself to keep the
// flush-at-once rule.
void WriteInt(const char* key, int value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

void WriteString(const char* key, const std::string& value) {
  PlayerPrefs::SetString(key, value);
  PlayerPrefs::Save();
}

}  // namespace

int Stats::choiceOrder() { return PlayerPrefs::GetInt(ChoiceOrderKey, 0); }
void Stats::SetChoiceOrder(int value) { WriteInt(ChoiceOrderKey, value); }
int Stats::textOrder() { return PlayerPrefs::GetInt(TextOrderKey, 0); }
void Stats::SetTextOrder(int value) { WriteInt(TextOrderKey, value); }
int Stats::flurryXP() { return PlayerPrefs::GetInt(FlurryXPKey, 0); }
void Stats::SetFlurryXP(int value) { WriteInt(FlurryXPKey, value); }
bool Stats::hasRated() { return PlayerPrefs::GetInt(HasRatedKey, 0) == 1; }
void Stats::SetHasRated(bool value) { WriteInt(HasRatedKey, value ? 1 : 0); }
bool Stats::ratingPopupAlreadyShown() { return PlayerPrefs::GetInt(RatingPopupAlreadyShownKey, 0) == 1; }
void Stats::SetRatingPopupAlreadyShown(bool value) { WriteInt(RatingPopupAlreadyShownKey, value ? 1 : 0); }
int Stats::lastInterstitialRefillCount() { return PlayerPrefs::GetInt(LastInterstitialRefillCountKey, 0); }
void Stats::SetLastInterstitialRefillCount(int value) { WriteInt(LastInterstitialRefillCountKey, value); }
int Stats::stepNumber() { return PlayerPrefs::GetInt(StepNumberKey, 0); }
void Stats::SetStepNumber(int value) { WriteInt(StepNumberKey, value); }
int Stats::sessionCountChoice() { return PlayerPrefs::GetInt(SessionCountChoiceKey, 0); }
void Stats::SetSessionCountChoice(int value) { WriteInt(SessionCountChoiceKey, value); }
std::string Stats::maximumChoice() { return PlayerPrefs::GetString(MaximumChoiceKey, ""); }
void Stats::SetMaximumChoice(const std::string& value) { WriteString(MaximumChoiceKey, value); }

Nullable<std::string> Stats::udid() {
  // The key test tells an id that was never set, returned as null, from stored text.
  if (!PlayerPrefs::HasKey(UdidKey)) return std::nullopt;
  return PlayerPrefs::GetString(UdidKey, "");
}

void Stats::SetUdid(const Nullable<std::string>& value) {
  if (!value || value->empty()) return;
  WriteString(UdidKey, *value);
}

std::string Stats::trackingUid() { return PlayerPrefs::GetString(TrackingUidKey, ""); }
void Stats::SetTrackingUid(const std::string& value) { WriteString(TrackingUidKey, value); }

int64_t Stats::pollexInstallDate() {
  // Text that does not parse as a number counts as no date, so the current time is stored and
  // later calls return it. A stored "1700000000" comes back unchanged.
  std::optional<int64_t> stored = engine::text::ParseInt64(PlayerPrefs::GetString(InstallDateKey, ""));
  if (stored) return *stored;
  int64_t now = engine::Time::UnixSeconds();
  SetPollexInstallDate(now);
  return now;
}

// Text holds the full 64-bit range, while WriteInt takes an int, which at 32 bits ends at
// 2147483647.
void Stats::SetPollexInstallDate(int64_t value) { WriteString(InstallDateKey, std::to_string(value)); }

Nullable<std::string> Stats::advertisingId() { return s_advertisingId; }
void Stats::SetAdvertisingId(const Nullable<std::string>& value) { s_advertisingId = value; }

void Stats::ResetAll() {
  // Each setter saves on its own, so this makes nine saves, and stopping part-way leaves the later
  // values as they were.
  SetChoiceOrder(0);
  SetTextOrder(0);
  SetFlurryXP(0);
  SetLastInterstitialRefillCount(0);
  SetStepNumber(0);
  SetSessionCountChoice(0);
  SetHasRated(false);
  SetRatingPopupAlreadyShown(false);
  SetTrackingUid("");
}

void Stats::RequestAdIdAsync() {
  auto answer = [] { s_advertisingId = engine::DeviceInfo::advertisingId(); };
  // When Post returns false, the answer runs at once on the calling thread, and the id is replaced
  // before this returns.
  if (!engine::MainThread::Post(answer)) answer();
}

}  // namespace Lanternfall
