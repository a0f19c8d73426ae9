/*
 * Supplies the test factory's proxies, the journal text for new players and updates, and the
 * registration of the two test records. A key picks the record class its proxy holds, and each
 * proxy gets the factory's own journal, so their entries interleave in call order.
 */
#include "WorldTestModel.h"

#include <any>

#include "foundation/world/InvalidPlayerDataProxyTypeException.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataUpdateEventParameter.h"
#include "foundation/records/SerializableDataRegistration.h"

namespace world_test {

std::shared_ptr<Kestrix::BaseGame::DataProxy> TestFactory::CreateProxy(const std::string& type) {
  // The key is passed on as well as choosing the type, so "Save" and "Wallet" share a record class
  // but stay distinct in the journal.
  if (type == "Save" || type == "Progress" || type == "Wallet")
    return std::make_shared<JournalProxy<SaveRecord>>(type, journal);
  if (type == "Album" || type == "Items") return std::make_shared<JournalProxy<ItemsRecord>>(type, journal);
  throw Kestrix::BaseGame::InvalidPlayerDataProxyTypeException(type);
}

void TestFactory::InitNewPlayerData(const std::string& profileId, Kestrix::BaseGame::PlayerData& playerData,
                                    const std::shared_ptr<Kestrix::BaseGame::GameConfigCollection>&,
                                    const std::shared_ptr<Kestrix::BaseGame::IRandom>&, int64_t actionTime,
                                    const std::shared_ptr<Kestrix::BaseGame::WakeClient>&) {
  journal->push_back("InitNewPlayerData:" + profileId + ":" + std::to_string(actionTime));
  // Keeps only the address, so a test can check which player was initialised while that player
  // still exists.
  newPlayer = &playerData;
}

void JournalObserver::OnPlayerDataUpdated(Kestrix::BaseGame::PlayerData&, const std::string& eventType,
                                          const Kestrix::BaseGame::PlayerDataUpdateEventParameter* p) {
  std::string text = "Updated:" + eventType;
  if (p) {
    // An update "Gain" with integer 3, no string and an object set gives
    // "Updated:Gain:3:null:obj"; without a parameter it is just "Updated:Gain".
    text += ":" + std::to_string(p->IntParameter) + ":" + p->StrParameter.value_or("null") + ":" +
            (p->ObjParameter.has_value() ? "obj" : "none");
  }
  journal->push_back(text);
}

}  // namespace world_test

KX_RECORD(world_test::SaveRecord) {
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("WorldTestSave"));
  KX_FIELD("energy", energy);
  KX_FIELD("name", name);
}

KX_RECORD(world_test::ItemsRecord) {
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("WorldTestItems"));
  KX_FIELD("items", items);
}
