/*
 * Keeps one player's proxies in a map filled from the installed factory, and moves records between
 * them and a save, a login profile or a saver. Both load paths store the profile id, assign
 * records by key and then run PostLoad; only Load goes on to migration. The update-event methods
 * all end in the one overload that forwards to the observer, and do nothing when no observer is
 * set.
 */
#include "foundation/world/PlayerData.h"

#include "foundation/world/IPlayerDataObserver.h"
#include "foundation/world/IPlayerDataSaver.h"
#include "foundation/world/InvalidPlayerDataProxyTypeException.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::BaseGame {

PlayerData::PlayerData(std::shared_ptr<GameConfigCollection> gameConfigCollection)
    : gameWorldConfigCollection(std::move(gameConfigCollection)) {
  CreateDataProxies();
}

// The owner check leaves alone a proxy that has since been attached to another PlayerData.
PlayerData::~PlayerData() {
  // A proxy kept alive elsewhere must not save through a dead owner.
  for (auto& [key, proxy] : dataProxies)
    if (proxy && proxy->DataOwner() == this) proxy->SetPlayerData(nullptr);
}

void PlayerData::CreateDataProxies() {
  // Starting from an empty map makes a second call replace the whole set. This method attaches no
  // owner to the new proxies; that happens in InitDataProxies, called from PostLoad.
  dataProxies.clear();
  std::shared_ptr<PlayerDataFactory> factory = PlayerDataFactory::Instance();
  if (!factory) throw std::logic_error("PlayerDataFactory instance is not set");
  for (const std::string& key : factory->GetProxyTypes()) {
    std::shared_ptr<DataProxy> proxy = factory->CreateProxy(key);
    // A factory that answers nothing does not know the key either.
    if (!proxy) throw InvalidPlayerDataProxyTypeException(key);
    dataProxies.Set(key, std::move(proxy));
  }
}

void PlayerData::AssignGameDataList(const GameDataMap& gameDataList) {
  for (const auto& [key, record] : gameDataList) {
    std::shared_ptr<DataProxy>* proxy = dataProxies.Find(key);
    // A record whose key has no proxy is passed over. It will not come back in a later save
    // either, since saving walks the proxies only.
    if (!proxy) continue;
    // A record that did not survive reading (e.g. an unknown class) would leave
    // the proxy empty; its fresh record is the safer state.
    if (!record) {
      ShareLog::Instance().Warn("PlayerData: no record under key " + key + ", keeping the proxy's own");
      continue;
    }
    (*proxy)->AssignGameData(record);
  }
}

void PlayerData::Load(const GameDataMap& gameDataList, const std::string& loadProfileId,
                      const std::shared_ptr<IRandom>& random, const std::shared_ptr<WakeClient>& wakeClient) {
  profileId = loadProfileId;
  AssignGameDataList(gameDataList);
  PostLoad();
  // Migration comes last because it works on proxies that already hold their loaded records, know
  // their owner and have finished post-loading.
  DoMigration(random, wakeClient);
}

void PlayerData::LoadFromPlayerProfileDTO(const std::string& loadProfileId,
                                          const std::shared_ptr<PlayerProfileDTO>& profileDTO) {
  profileId = loadProfileId;
  // With a null profile or map the proxies keep the records they already hold, and PostLoad still
  // runs on them.
  if (profileDTO && profileDTO->gameDataList) AssignGameDataList(*profileDTO->gameDataList);
  PostLoad();
}

void PlayerData::PreLoad() {}

void PlayerData::InitDataProxies() {
  for (auto& [key, proxy] : dataProxies) proxy->SetPlayerData(this);
}

void PlayerData::PostLoad() {
  // Every proxy gets its owner before the first PostLoad call below, so no proxy is post-loaded
  // while another is still unattached. The observer is told last, when all proxies are done.
  InitDataProxies();
  for (auto& [key, proxy] : dataProxies) proxy->PostLoad(gameWorldConfigCollection);
  if (observer) observer->OnPostLoad(*this);
}

void PlayerData::DoMigration(const std::shared_ptr<IRandom>& random, const std::shared_ptr<WakeClient>& wakeClient) {
  for (auto& [key, proxy] : dataProxies) proxy->OnMigration(profileId, random, wakeClient);
}

void PlayerData::Save() {
  if (!saver) return;
  for (auto& [key, proxy] : dataProxies) saver->Save(*this, key, proxy->GetGameData());
}

std::shared_ptr<PlayerProfileDTO> PlayerData::SaveToPlayerProfileDTO() const {
  auto dto = std::make_shared<PlayerProfileDTO>();
  // The new DTO's map is dereferenced without a check, so a default-constructed PlayerProfileDTO
  // has to bring its own. A proxy without a record still gets an entry, with null as its value.
  for (const auto& [key, proxy] : dataProxies) dto->gameDataList->Set(key, proxy->GetGameData());
  return dto;
}

void PlayerData::OnNewPlayer(const std::string& newProfileId, const std::shared_ptr<IRandom>& randomGenerator,
                             int64_t actionTime, const std::shared_ptr<WakeClient>& wakeClient) {
  std::shared_ptr<PlayerDataFactory> factory = PlayerDataFactory::Instance();
  if (!factory) throw std::logic_error("PlayerDataFactory instance is not set");
  // Filling in the new player is left wholly to the factory; this method itself neither stores
  // newProfileId nor runs PostLoad.
  factory->InitNewPlayerData(newProfileId, *this, gameWorldConfigCollection, randomGenerator, actionTime, wakeClient);
}

void PlayerData::OnPlayerDataUpdated(const std::string& eventType,
                                     const PlayerDataUpdateEventParameter* eventParameter) {
  if (observer) observer->OnPlayerDataUpdated(*this, eventType, eventParameter);
}

void PlayerData::OnPlayerDataUpdated(const std::string& eventType) { OnPlayerDataUpdated(eventType, nullptr); }

void PlayerData::OnPlayerDataUpdatedWithInt(const std::string& eventType, int32_t value) {
  PlayerDataUpdateEventParameter parameter;
  parameter.IntParameter = value;
  // The parameter lives on this stack frame, so an observer that needs it after the call must copy
  // it. The fields not set here keep their defaults, and the same holds for the string and object
  // variants.
  OnPlayerDataUpdated(eventType, &parameter);
}

void PlayerData::OnPlayerDataUpdatedWithString(const std::string& eventType, Nullable<std::string> value) {
  PlayerDataUpdateEventParameter parameter;
  parameter.StrParameter = std::move(value);
  OnPlayerDataUpdated(eventType, &parameter);
}

void PlayerData::OnPlayerDataUpdatedWithObject(const std::string& eventType, std::any value) {
  PlayerDataUpdateEventParameter parameter;
  parameter.ObjParameter = std::move(value);
  OnPlayerDataUpdated(eventType, &parameter);
}

// The returned reference points into the map and is valid only until CreateDataProxies clears it.
const std::shared_ptr<DataProxy>& PlayerData::FindProxy(const std::string& dataType) const {
  const std::shared_ptr<DataProxy>* proxy = dataProxies.Find(dataType);
  if (!proxy) throw std::out_of_range("PlayerDataProxy not found for: " + dataType);
  return *proxy;
}

}  // namespace Kestrix::BaseGame
