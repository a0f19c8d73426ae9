/*
 * Manages secret scene keys, opened bundles and small text records within one PlayerSave record.
 * Changes go through Record(), which throws without a record, and create a null map before adding
 * to it. Episode status, payer flag and daily claim count share the records map, each as text
 * under its own key, and are written by SetRecord and read by GetRecord. No method here saves the
 * player data.
 */
#include "game/data/PlayerSaveProxy.h"

#include <stdexcept>

#include "engine/text/Format.h"
#include "engine/text/NumberText.h"

namespace LnF::Game::Data {

using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::OrderedMap;

void PlayerSaveProxy::AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) {
  playerSave = std::dynamic_pointer_cast<PlayerSave>(std::move(gameData));
}

PlayerSave& PlayerSaveProxy::Record() {
  if (!playerSave) throw std::logic_error("PlayerSave proxy holds no record");
  return *playerSave;
}

void PlayerSaveProxy::ObtainSecretSceneKey(int32_t keyId, int32_t amount) {
  auto& keys = Record().secretSceneKeys;
  if (!keys) keys.emplace();
  (*keys)[keyId] += amount;
}

// Takes all of the amount or nothing. From a count of 3, taking 2 leaves 1, taking 3 removes the
// entry, and taking 4 returns false and changes nothing.
bool PlayerSaveProxy::CosumeSecretSceneKey(int32_t keyId, int32_t amount) {
  auto& keys = Record().secretSceneKeys;
  int32_t* count = keys ? keys->Find(keyId) : nullptr;
  if (!count) return false;
  if (*count - amount <= 0) {
    if (amount != *count) return false;
    // A used-up key is removed rather than kept at 0; GetSecretSceneKeyCount answers 0 for it
    // either way.
    keys->Remove(keyId);
    return true;
  }
  *count -= amount;
  return true;
}

int32_t PlayerSaveProxy::GetSecretSceneKeyCount(int32_t keyId) const {
  if (!playerSave || !playerSave->secretSceneKeys) return 0;
  const int32_t* count = playerSave->secretSceneKeys->Find(keyId);
  return count ? *count : 0;
}

// Sets time in every case: -1 for a null id, 0 for a bundle not opened, otherwise the stored time.
// The return value tells whether the bundle was opened.
bool PlayerSaveProxy::TryGetEarlybirdBundle(const Nullable<std::string>& id, int64_t& time) const {
  if (!id) {
    time = -1;
    return false;
  }
  const int64_t* opened =
      playerSave && playerSave->earlybirdBundles ? playerSave->earlybirdBundles->Find(*id) : nullptr;
  time = opened ? *opened : 0;
  return opened != nullptr;
}

bool PlayerSaveProxy::OpenEarlybirdBundle(const Nullable<std::string>& id, int64_t time) {
  // Tested before Record(), so a null id gives false even when there is no record.
  if (!id) return false;
  auto& bundles = Record().earlybirdBundles;
  if (!bundles) bundles.emplace();
  return bundles->Add(*id, time);
}

void PlayerSaveProxy::SetRecord(const std::string& key, Nullable<std::string> value) {
  auto& records = Record().records;
  if (!records) records.emplace();
  records->Set(key, std::move(value));
}

// A stored null and an absent key give the same answer.
Nullable<std::string> PlayerSaveProxy::GetRecord(const std::string& key) const {
  if (!playerSave || !playerSave->records) return std::nullopt;
  const Nullable<std::string>* value = playerSave->records->Find(key);
  return value ? *value : std::nullopt;
}

// Pads to two digits: season 1, episode 2 gives "S01E02". Stored statuses are found by this text,
// so another format would no longer match them.
std::string PlayerSaveProxy::EpisodeStatusKey(int32_t season, int32_t episode) {
  return engine::text::Format("S{0:00}E{1:00}", season, episode);
}

void PlayerSaveProxy::RecordEpisodeStatus(int32_t season, int32_t episode) {
  SetRecord(EpisodeStatusKey(season, episode), "1");
}

bool PlayerSaveProxy::GetEpisodeStatus(int32_t season, int32_t episode) const {
  // An absent record compares unequal to "1", so an unrecorded episode answers false.
  return GetRecord(EpisodeStatusKey(season, episode)) == "1";
}

void PlayerSaveProxy::RecordPayer() { SetRecord(PayerRecordKey, "1"); }

bool PlayerSaveProxy::GetPayer() const { return GetRecord(PayerRecordKey) == "1"; }

void PlayerSaveProxy::RecordDailyRewardClaim() {
  // Reads the count, adds one and stores it as text, so "4" becomes "5". The addition is done in
  // 64 bits so it cannot overflow, and an unreadable count throws before anything is stored.
  SetRecord(DailyRewardClaimTimesRecordKey, std::to_string(int64_t{GetDailyRewardClaimTimes()} + 1));
}

int32_t PlayerSaveProxy::GetDailyRewardClaimTimes() const {
  const Nullable<std::string> value = GetRecord(DailyRewardClaimTimesRecordKey);
  // Only an absent or empty record counts as 0; other text that does not parse throws instead of
  // restarting the count.
  if (!value || value->empty()) return 0;
  const auto count = engine::text::ParseInt32(*value);
  if (!count) throw std::invalid_argument("DailyRewardClaimTimes is not a decimal count: '" + *value + "'");
  return *count;
}

}  // namespace LnF::Game::Data
