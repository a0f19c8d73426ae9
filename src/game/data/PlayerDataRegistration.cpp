// Registration of the player-data records and the stage snapshot records.
// Every JSON key is the member's own name; members are listed in wire order.
#include "foundation/records/SerializableDataRegistration.h"
#include "game/data/PlayerAlbum.h"
#include "game/data/PlayerItem.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerSave.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;

// The string is the JSON key and the second argument the member. A member added to the class needs
// its own line here, placed where it belongs in the wire order.
KX_RECORD(LnF::Game::Data::PlayerSave) {
  // Declared for the four records that derive from GameData and are held by a proxy; the nested
  // records below have no such line.
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(SerializableDataClassAttribute("PlayerSave"));
  KX_FIELD("currentEnergy", currentEnergy);
  KX_FIELD("currentBonusEnergy", currentBonusEnergy);
  KX_FIELD("nextUpdateDailyEnergy", nextUpdateDailyEnergy);
  KX_FIELD("nextUpdateShareEnergy", nextUpdateShareEnergy);
  KX_FIELD("nextUpdateAdEnergy", nextUpdateAdEnergy);
  KX_FIELD("nextUpdateMiniGameEnergy", nextUpdateMiniGameEnergy);
  KX_FIELD("freeEnergyBought", freeEnergyBought);
  // Integer keys would otherwise leave the map out of every save and reply.
  KX_FIELD_INTKEYED("secretSceneKeys", secretSceneKeys);
  // The keys of this map are already strings, so the plain macro is enough.
  KX_FIELD("earlybirdBundles", earlybirdBundles);
  KX_FIELD("records", records);
}

// The attribute name equals the proxy's DefaultProxyTypeKey. The seasons and snapshot members hold
// SeasonProgression and ProgressionSnapshot, which are registered below.
KX_RECORD(LnF::Game::Data::PlayerProgression) {
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(SerializableDataClassAttribute("PlayerProgression"));
  KX_FIELD("petName", petName);
  KX_FIELD("currentSeason", currentSeason);
  KX_FIELD("currentEpisode", currentEpisode);
  KX_FIELD("currentCommandId", currentCommandId);
  KX_FIELD("lastChoiceId", lastChoiceId);
  KX_FIELD("currentAffinityPoint", currentAffinityPoint);
  KX_FIELD("seasons", seasons);
  // Both runtime indexes are worked out again from currentCommandId in
  // PlayerProgressionProxy::PostLoad, so the stored values do not survive a load by themselves.
  KX_FIELD("runtime_command_idx", runtime_command_idx);
  KX_FIELD("runtime_branch_idx", runtime_branch_idx);
  // The three resume fields are kept by PostLoad unless currentCommandId is 0.
  KX_FIELD("resumeCommandId", resumeCommandId);
  KX_FIELD("resume_runtime_command_idx", resume_runtime_command_idx);
  KX_FIELD("resume_runtime_branch_idx", resume_runtime_branch_idx);
  KX_FIELD("snapshot", snapshot);
}

// Nothing here names the season: it follows from the place in the seasons list, so the second
// entry belongs to season 2.
KX_RECORD(LnF::Game::Data::SeasonProgression) {
  c.Attribute(SerializableDataClassAttribute("SeasonProgression"));
  KX_FIELD("records", records);
}

KX_RECORD(LnF::Game::Data::ProgressionRecord) {
  c.Attribute(SerializableDataClassAttribute("ProgressionRecord"));
  KX_FIELD("episode", episode);
  KX_FIELD("branch", branch);
  KX_FIELD("affinityPoint", affinityPoint);
}

// The progression's pointer to this record starts null, so a player may have no snapshot.
KX_RECORD(LnF::Game::Data::ProgressionSnapshot) {
  c.Attribute(SerializableDataClassAttribute("ProgressionSnapshot"));
  KX_FIELD("backgroundName", backgroundName);
  KX_FIELD("musicName", musicName);
  KX_FIELD("characters", characters);
  KX_FIELD("affinityPerform", affinityPerform);
}

KX_RECORD(LnF::Game::Data::CharacterSnapshot) {
  c.Attribute(SerializableDataClassAttribute("CharacterSnapshot"));
  KX_FIELD("charaPosition", charaPosition);
  KX_FIELD("charaName", charaName);
  KX_FIELD("charaExpression", charaExpression);
  KX_FIELD("charaAvatar", charaAvatar);
  // Can be null at two levels: the whole list, and single entries within it.
  KX_FIELD("charaAdornments", charaAdornments);
  KX_FIELD("charaZoom", charaZoom);
}

KX_RECORD(LnF::Game::Data::PlayerAlbum) {
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(SerializableDataClassAttribute("PlayerAlbum"));
  KX_FIELD("unlockedSecretScene", unlockedSecretScene);
  KX_FIELD("inviteFriendsCount", inviteFriendsCount);
  KX_FIELD("beInvited", beInvited);
}

KX_RECORD(LnF::Game::Data::PlayerItem) {
  c.Base<Kestrix::BaseGame::GameData>();
  c.Attribute(SerializableDataClassAttribute("PlayerItem"));
  KX_FIELD("claimedItemCollections", claimedItemCollections);
  KX_FIELD("unlockedItems", unlockedItems);
  // The item ids are map keys here, so this needs the integer-key macro like secretSceneKeys: 3
  // pieces of item 7 are written under "7". The id lists around it hold ids as values and do not.
  KX_FIELD_INTKEYED("ownedItems", ownedItems);
  KX_FIELD("collectedItems", collectedItems);
  KX_FIELD("claimedCollectionRewardsByItem", claimedCollectionRewardsByItem);
  KX_FIELD("claimedCollectionRewardsByAmount", claimedCollectionRewardsByAmount);
  KX_FIELD("gachaTimes", gachaTimes);
  KX_FIELD("referGachaTimes", referGachaTimes);
  KX_FIELD("nextUpdateShareGachaTimes", nextUpdateShareGachaTimes);
}
