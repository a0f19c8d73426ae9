// Registration of the game's configuration records, their nested records and
// enumerations. Every JSON key is the member's own name; members are listed in
// declaration order, which is the wire order and so part of every signature.
#include "foundation/config/GameConfigAttribute.h"
#include "foundation/config/GameConfigBase.h"
#include "foundation/config/GameConfigItemAttribute.h"
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/records/SerializableDataRegistration.h"

#include "game/config/AlbumConfig.h"
#include "game/config/BonusConfig.h"
#include "game/config/BranchMethod.h"
#include "game/config/CollectionConfig.h"
#include "game/config/CommandType.h"
#include "game/config/DetailStoryConfig.h"
#include "game/config/EarlybirdConfig.h"
#include "game/config/ItemConfig.h"
#include "game/config/MiniGameConfig.h"
#include "game/config/PlayerConfig.h"
#include "game/config/SensitiveWordConfig.h"
#include "game/config/StoryConfig.h"
#include "game/config/StoryLocsConfig.h"

// Each text is paired with its enumerator, so the numeric value comes from the enum and not from
// the position in this list. A new command type needs its own line here to have a registered name.
KX_ENUM(LnF::Game::Config::CommandType) {
  using enum LnF::Game::Config::CommandType;
  e.Member("COMMAND", COMMAND);
  e.Member("DIALOGUE", DIALOGUE);
  e.Member("DIALOGUEEXPRESSION", DIALOGUEEXPRESSION);
  e.Member("LINK", LINK);
  e.Member("CHOICE", CHOICE);
  e.Member("AFFINITYCHOICE", AFFINITYCHOICE);
  e.Member("AFFINITYCHECK", AFFINITYCHECK);
  e.Member("STORYEND", STORYEND);
  e.Member("BACKTOMAINMENU", BACKTOMAINMENU);
  e.Member("LOCATION", LOCATION);
  e.Member("CHARACTERENTER", CHARACTERENTER);
  e.Member("CHARACTERLEAVE", CHARACTERLEAVE);
  e.Member("PLAYMUSIC", PLAYMUSIC);
  e.Member("STOPMUSIC", STOPMUSIC);
  e.Member("CHARACTEREXPRESSION", CHARACTEREXPRESSION);
  e.Member("CHARACTERZOOM", CHARACTERZOOM);
  e.Member("CHARACTERAVATAR", CHARACTERAVATAR);
  e.Member("CHARACTERANIMATION", CHARACTERANIMATION);
  e.Member("FADEIN", FADEIN);
  e.Member("FADEOUT", FADEOUT);
  e.Member("SCREENSHAKE", SCREENSHAKE);
  // The text has the enumerator's exact spelling; altering only one of them would break the rule
  // that both agree.
  e.Member("DEVICEVIBRATON", DEVICEVIBRATON);
  e.Member("SHARESECRETSCENE", SHARESECRETSCENE);
  e.Member("ENTERPLAYERNAME", ENTERPLAYERNAME);
  e.Member("ENTERPETNAME", ENTERPETNAME);
  e.Member("CAMERAANIMATION", CAMERAANIMATION);
  e.Member("POPUPWINDOW", POPUPWINDOW);
  e.Member("SECRETSCENEEXPRESSION", SECRETSCENEEXPRESSION);
  e.Member("ITEMCOLLECTION", ITEMCOLLECTION);
}

// Names for the ways a fork can be taken, as used by the branchMethod member of BranchFork.
KX_ENUM(LnF::Game::Config::BranchMethod) {
  using enum LnF::Game::Config::BranchMethod;
  e.Member("ALWAYS", ALWAYS);
  e.Member("BY_CHOICE", BY_CHOICE);
  e.Member("BY_AP_OR_IAP_AND_CHOICE", BY_AP_OR_IAP_AND_CHOICE);
}

// gameCardId is the text that MiniGameConfig::TryGetMiniGameCard compares, so its value must match
// the id passed there exactly, including case.
KX_RECORD(LnF::Game::Config::MiniGameCard) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("MiniGameCard"));
  KX_FIELD("gameCardId", gameCardId);
  KX_FIELD("energy", energy);
}

// unlockParam has to be read together with unlockType, because the type decides whether the number
// means a count of friends.
KX_RECORD(LnF::Game::Config::SecretScene) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SecretScene"));
  KX_FIELD("secretSceneId", secretSceneId);
  KX_FIELD("unlockType", unlockType);
  KX_FIELD("unlockParam", unlockParam);
}

// Both weight and totalWeight are registered as data. Nothing in this registration derives one
// from the other, so an edit to the weights does not update the total.
KX_RECORD(LnF::Game::Config::BonusGroup) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("BonusGroup"));
  KX_FIELD("groupId", groupId);
  KX_FIELD("bonusItems", bonusItems);
  KX_FIELD("weight", weight);
  KX_FIELD("totalWeight", totalWeight);
}

// groupId and weight also occur in BonusGroup. Keys belong to their own record, so the two pairs
// do not clash, but renaming one does not rename the other.
KX_RECORD(LnF::Game::Config::BonusItem) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("BonusItem"));
  KX_FIELD("itemId", itemId);
  KX_FIELD("itemAmount", itemAmount);
  KX_FIELD("groupId", groupId);
  KX_FIELD("weight", weight);
  KX_FIELD("weightAttachGroup", weightAttachGroup);
}

// The first key ends in "ID" in capitals, unlike itemId elsewhere; JSON names are case-sensitive,
// so it must keep that form.
KX_RECORD(LnF::Game::Config::CollectionReward) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("CollectionReward"));
  KX_FIELD("achievementID", achievementID);
  KX_FIELD("collectItemAmount", collectItemAmount);
  KX_FIELD("unlockRewardType", unlockRewardType);
  KX_FIELD("unlockRewardAmt", unlockRewardAmt);
}

// The class attribute "Item" names one entry. The configuration that holds the list carries the
// same text in a GameConfigAttribute further down, and the two are separate registrations.
KX_RECORD(LnF::Game::Config::Item) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("Item"));
  KX_FIELD("itemId", itemId);
  KX_FIELD("itemType", itemType);
  KX_FIELD("pieceAmount", pieceAmount);
  KX_FIELD("rewardType", rewardType);
  KX_FIELD("rewardAmount", rewardAmount);
  KX_FIELD("unlockType", unlockType);
}

// Two category and slot pairs, the original one before the current one. All four are nullable
// texts, so swapping two of them would still compile while changing the order on the wire.
KX_RECORD(LnF::Game::Config::EarlybirdBundle) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("EarlybirdBundle"));
  KX_FIELD("earlybirdId", earlybirdId);
  KX_FIELD("originalCategory", originalCategory);
  KX_FIELD("originalSlotId", originalSlotId);
  KX_FIELD("currentCategory", currentCategory);
  KX_FIELD("currentSlotId", currentSlotId);
  KX_FIELD("discount", discount);
  KX_FIELD("discountDays", discountDays);
}

// The season number travels with the record, but SeasonConfig::GetEpisode selects by position in
// episodes and does not read it. The order of that list therefore carries meaning.
KX_RECORD(LnF::Game::Config::SeasonConfig) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SeasonConfig"));
  KX_FIELD("season", season);
  KX_FIELD("episodes", episodes);
}

// The order inside commands and branches is significant too: EpisodeConfig's queries return
// positions in these lists, and a branch runs up to its pseudo command. The COMMANDID constants
// are static and have no key.
KX_RECORD(LnF::Game::Config::EpisodeConfig) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("EpisodeConfig"));
  KX_FIELD("title", title);
  KX_FIELD("season", season);
  KX_FIELD("episode", episode);
  KX_FIELD("id", id);
  KX_FIELD("tutorial", tutorial);
  KX_FIELD("commands", commands);
  KX_FIELD("branches", branches);
}

// Only the id and the type are data. The key, pseudo and end tests that EpisodeConfig calls are
// methods, so they have no key here.
KX_RECORD(LnF::Game::Config::CommandConfig) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("CommandConfig"));
  KX_FIELD("commandId", commandId);
  KX_FIELD("commandType", commandType);
}

// EpisodeConfig finds a branch by startCommandId alone. startCommandIndex is carried as well but
// takes no part in that search, so changing it does not change which branch is found.
KX_RECORD(LnF::Game::Config::BranchConfig) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("BranchConfig"));
  KX_FIELD("startCommandId", startCommandId);
  KX_FIELD("startCommandIndex", startCommandIndex);
  KX_FIELD("branchForks", branchForks);
}

// leastAp and gainAP differ in the case of their last letter. Each key copies its member, so
// neither can be adapted to the other without changing the documents.
KX_RECORD(LnF::Game::Config::BranchFork) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("BranchFork"));
  KX_FIELD("branchMethod", branchMethod);
  KX_FIELD("choiceId", choiceId);
  KX_FIELD("leastAp", leastAp);
  KX_FIELD("secretSceneId", secretSceneId);
  KX_FIELD("nextBranchIndex", nextBranchIndex);
  KX_FIELD("gainAP", gainAP);
}

// The value type of the localizes map in StoryLocsConfig; the text key is the map's key and so is
// not repeated in this record.
KX_RECORD(LnF::Game::Config::CommandLoc) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("CommandLoc"));
  KX_FIELD("trans", trans);
}

// Shares the keys season and episodes with SeasonConfig but is a separate type in another
// namespace. The distinct class name keeps the two registrations apart.
KX_RECORD(LnF::Game::SerializableData::DetailSeasonConfig) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("DetailSeasonConfig"));
  KX_FIELD("season", season);
  KX_FIELD("episodes", episodes);
}

// Has no key for a title, number or branch, unlike EpisodeConfig. Those stay with the other
// episode record.
KX_RECORD(LnF::Game::SerializableData::DetailEpisodeConfig) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("DetailEpisodeConfig"));
  KX_FIELD("commands", commands);
}

// Mixes two kinds of entry: the leading KX_PLAIN texts and the KX_FIELD members after them.
// Turning a plain entry into a field would give it a record key and so alter the wire form and the
// signatures.
KX_RECORD(LnF::Game::SerializableData::DetailCommandConfig) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("DetailCommandConfig"));
  // The localized texts have no record key, but the plain mapping carries
  // every public member, so a document may bring them.
  KX_PLAIN("storyText", storyText);
  KX_PLAIN("overridingName", overridingName);
  KX_PLAIN("texts", texts);
  // The record keys begin here, with the same two names that CommandConfig registers for its id
  // and type.
  KX_FIELD("commandId", commandId);
  KX_FIELD("commandType", commandType);
  KX_FIELD("characterName", characterName);
  KX_FIELD("isThinking", isThinking);
  KX_FIELD("isNarrative", isNarrative);
  KX_FIELD("voice", voice);
  KX_FIELD("expression", expression);
  KX_FIELD("avatar", avatar);
  KX_FIELD("zoom", zoom);
  KX_FIELD("zoomTime", zoomTime);
  KX_FIELD("zoomAlpha", zoomAlpha);
  KX_FIELD("zoomBackground", zoomBackground);
  KX_FIELD("director", director);
  KX_FIELD("directorParams", directorParams);
  KX_FIELD("reposition", reposition);
  KX_FIELD("backgroundName", backgroundName);
  KX_FIELD("fadeOut", fadeOut);
  KX_FIELD("fadeIn", fadeIn);
  KX_FIELD("startAnimation", startAnimation);
  KX_FIELD("animationName", animationName);
  KX_FIELD("timeLineName", timeLineName);
  KX_FIELD("musicEvent", musicEvent);
  KX_FIELD("isOneShot", isOneShot);
  KX_FIELD("fadeInTime", fadeInTime);
  KX_FIELD("fadeOutTime", fadeOutTime);
  KX_FIELD("delayTime", delayTime);
  KX_FIELD("fadeInColor", fadeInColor);
  KX_FIELD("fadeOutColor", fadeOutColor);
  KX_FIELD("fadeTime", fadeTime);
  KX_FIELD("shakeTime", shakeTime);
  KX_FIELD("block", block);
  KX_FIELD("continueMain", continueMain);
  KX_FIELD("continueAffinity", continueAffinity);
  KX_FIELD("targetNodes", targetNodes);
  KX_FIELD("scores", scores);
  KX_FIELD("requiredScore", requiredScore);
  KX_FIELD("secretSceneName", secretSceneName);
  KX_FIELD("vibrationType", vibrationType);
  KX_FIELD("durationTime", durationTime);
  KX_FIELD("popUpName", popUpName);
  KX_FIELD("param", param);
  KX_FIELD("prototypeName", prototypeName);
  KX_FIELD("expressions", expressions);
  KX_FIELD("adornments", adornments);
  KX_FIELD("itemCollectionId", itemCollectionId);
  KX_FIELD("itemId", itemId);
  KX_FIELD("itemAmount", itemAmount);
}

// Configuration classes; the collection orders its keys by class name.
KX_RECORD(LnF::Game::Config::AlbumConfig) {
  // The configuration classes name GameConfigBase as their base; the nested records above declare
  // none.
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  // The configuration name is the class name without "Config". It is a separate text, so renaming
  // the class does not change it.
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("Album"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("secretScenes"), secretScenes);
}

// The groups nest two levels deep: BonusGroup entries, each with its own bonusItems.
KX_RECORD(LnF::Game::Config::BonusConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("Bonus"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("groups"), groups);
}

// One item, the list of rewards; the thresholds and amounts sit in the CollectionReward entries,
// not at this level.
KX_RECORD(LnF::Game::Config::CollectionConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("Collection"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("rewards"), rewards);
}

// DetailStory and Story both call their item "seasons". The configuration name tells them apart,
// so it must stay different.
KX_RECORD(LnF::Game::Config::DetailStoryConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("DetailStory"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("seasons"), seasons);
}

// A pointer to a single bundle, not a list. It can be null, so code that reads the offer has to
// test it first.
KX_RECORD(LnF::Game::Config::EarlybirdConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("Earlybird"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("bundle"), bundle);
}

// Here "Item" names the whole configuration, whose one item is the list; the record of the same
// name is a single entry in it.
KX_RECORD(LnF::Game::Config::ItemConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("Item"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("items"), items);
}

// The card list comes with the scalar rules of the game. Each has its own item name, so a member
// added to the class also needs a line here to be registered.
KX_RECORD(LnF::Game::Config::MiniGameConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("MiniGame"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("miniGameCards"), miniGameCards);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("miniGameAdsEnergyAmount"), miniGameAdsEnergyAmount);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("miniGameResetHourUTC"), miniGameResetHourUTC);
  // cardCount and the count after it work as a pair: with the defaults 5 and 1 a claim may name at
  // most 5 - 1 = 4 cards. Changing one alone moves that limit.
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("cardCount"), cardCount);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("bitchCount"), bitchCount);
}

// These entries follow the class member by member. A new rule belongs at the same place in both,
// since inserting it elsewhere would make the two orders differ.
KX_RECORD(LnF::Game::Config::PlayerConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("Player"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("startEnergy"), startEnergy);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("maxDailyEnergy"), maxDailyEnergy);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("shareEnergy"), shareEnergy);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("shareGachaTimes"), shareGachaTimes);
  // The only map among these items. JSON object keys are texts, which fits the map's string keys
  // although they hold numbers.
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("inputReferralCodeReward"), inputReferralCodeReward);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("oneTimeFreeEnergy"), oneTimeFreeEnergy);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("adsEnergyAmount"), adsEnergyAmount);
  // This and the two entries after it are hours of the day in UTC, not durations, and need no
  // conversion to local time before being stored.
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("dailyEnergyRefillHourUTC"), dailyEnergyRefillHourUTC);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("shareEnergyRefillHourUTC"), shareEnergyRefillHourUTC);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("dailyShareGachaRefillHourUTC"), dailyShareGachaRefillHourUTC);
  // A duration in seconds, unlike the hour entries above: the default 14400 is 14400 / 3600 = 4
  // hours.
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("adsEnergyCdSeconds"), adsEnergyCdSeconds);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("dialogueCost"), dialogueCost);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("unlockBuyGachaEpisodeNumber"), unlockBuyGachaEpisodeNumber);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("buyGachaEnergy"), buyGachaEnergy);
}

// Only the word list is registered. DFAMap is left out because SensitiveWordConfig::PostLoad
// derives it from the words; registering it would put derived data on the wire.
KX_RECORD(LnF::Game::Config::SensitiveWordConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("SensitiveWord"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("sensitiveWords"), sensitiveWords);
}

// Seasons are looked up by position, so entry 0 is season 1. Removing or reordering an entry
// renumbers those after it.
KX_RECORD(LnF::Game::Config::StoryConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("Story"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("seasons"), seasons);
}

// StoryLocsConfig also derives from IGameConfigServerOnly, but only GameConfigBase is declared as
// base here. The marker lives in the C++ type and has no item of its own.
KX_RECORD(LnF::Game::Config::StoryLocsConfig) {
  c.Base<Kestrix::BaseGame::GameConfigBase>();
  c.Attribute(Kestrix::BaseGame::GameConfigAttribute("StoryLocs"));
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("languages"), languages);
  KX_FIELD_ATTR(Kestrix::BaseGame::GameConfigItemAttribute("localizes"), localizes);
}
