#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/world/DataProxy.h"
#include "game/data/PlayerSave.h"

namespace LnF::Game::Data {

// Typed access to the player's save record. Queries answer the defaults of a
// new record while the proxy holds none; changes then throw std::logic_error.
class PlayerSaveProxy : public Kestrix::BaseGame::DataProxy {
 public:
  static constexpr const char* DefaultProxyTypeKey = "PlayerSave";
  static constexpr const char* PayerRecordKey = "Payer";
  static constexpr const char* DailyRewardClaimTimesRecordKey = "DailyRewardClaimTimes";

  // Keeps a PlayerSave; a record of another class leaves the proxy without one.
  void AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) override;
  std::shared_ptr<Kestrix::BaseGame::GameData> GetGameData() const override { return playerSave; }

  // The record itself, for the handlers that change it.
  const std::shared_ptr<PlayerSave>& Writer() const { return playerSave; }

  int64_t currentEnergy() const { return playerSave ? playerSave->currentEnergy : 0; }
  int64_t currentBonusEnergy() const { return playerSave ? playerSave->currentBonusEnergy : 0; }
  int64_t nextUpdateDailyEnergy() const { return playerSave ? playerSave->nextUpdateDailyEnergy : 0; }
  int64_t nextUpdateShareEnergy() const { return playerSave ? playerSave->nextUpdateShareEnergy : 0; }
  int64_t nextUpdateAdEnergy() const { return playerSave ? playerSave->nextUpdateAdEnergy : 0; }
  int64_t nextUpdateMiniGameEnergy() const { return playerSave ? playerSave->nextUpdateMiniGameEnergy : 0; }
  bool freeEnergyBought() const { return playerSave && playerSave->freeEnergyBought; }

  void ObtainSecretSceneKey(int32_t keyId, int32_t amount);
  // False when there is no entry, or when amount would take the count to 0
  // or below without equalling it; using up the keys removes the entry.
  bool CosumeSecretSceneKey(int32_t keyId, int32_t amount);
  int32_t GetSecretSceneKeyCount(int32_t keyId) const;

  // False with -1 for a none id, false with 0 when never opened.
  bool TryGetEarlybirdBundle(const Kestrix::BaseGame::Nullable<std::string>& id, int64_t& time) const;
  // Records the first opening only.
  bool OpenEarlybirdBundle(const Kestrix::BaseGame::Nullable<std::string>& id, int64_t time);

  void SetRecord(const std::string& key, Kestrix::BaseGame::Nullable<std::string> value);
  Kestrix::BaseGame::Nullable<std::string> GetRecord(const std::string& key) const;

  // Record "S{0:00}E{1:00}" = "1".
  void RecordEpisodeStatus(int32_t season, int32_t episode);
  bool GetEpisodeStatus(int32_t season, int32_t episode) const;
  void RecordPayer();
  bool GetPayer() const;
  void RecordDailyRewardClaim();
  // 0 when absent or empty; throws std::invalid_argument when the record
  // holds anything but a decimal count, so a damaged count is never reset.
  int32_t GetDailyRewardClaimTimes() const;

  static std::string EpisodeStatusKey(int32_t season, int32_t episode);

 private:
  PlayerSave& Record();

  std::shared_ptr<PlayerSave> playerSave = std::make_shared<PlayerSave>();
};

}  // namespace LnF::Game::Data
