/*
 * Keeps the table that ties the game's error codes to their group, name and English message, and
 * looks codes up in it. The rows are fixed at compile time and sorted by code, because the lookup
 * is a binary search. The templates in the header turn an enum value into its number, find the row
 * here and build the exception from its message. A code without a row gives them an empty message
 * rather than a failure.
 */
#include "game/exceptions/GameErrorMessages.h"

#include <algorithm>
#include <array>

namespace LnF::Game::Exceptions {

namespace {

// The numbers are written out, not taken from the enums, so both must be kept in step:
// CEC_Item::LackPiece is the fourth from 0x170001, hence 0x170004. An enumerator put in the middle
// of a group moves those after it, and their rows must then change too. The array takes its size
// from the rows.
constexpr std::array kCodes{
    GameErrorCode{0x100001, "CEC_Player", "Default", "Illegal PetName!"},
    GameErrorCode{0x100002, "CEC_Player", "LackEnergy", "Lack of Energy to get next dialogue"},
    GameErrorCode{0x100003, "CEC_Player", "EnergyUpdateTimeNotReach", EnergyUpdateTimeMessages::Daily},
    GameErrorCode{0x100004, "CEC_Player", "GachaUpdateTimeNotReach", "Share Gacha time not reach"},
    GameErrorCode{0x100005, "CEC_Player", "NoEnergyClaimTimes", "You can only claim free energy one time"},
    GameErrorCode{0x100006, "CEC_Player", "InsufficientAPAndLackKey", "AP is not enough and no key!"},
    GameErrorCode{0x100007, "CEC_Player", "WrongMiniGameCard", "So much MiniGameCards!"},
    GameErrorCode{0x100008, "CEC_Player", "NullWechatCode", ""},
    GameErrorCode{0x100009, "CEC_Player", "WechatResponseError", ""},
    GameErrorCode{0x10000A, "CEC_Player", "WechatDisabled", ""},
    GameErrorCode{0x110001, "CEC_Progression", "Default", ""},
    GameErrorCode{0x110002, "CEC_Progression", "WrongCurrentEpisode", "Current episode is wrong"},
    // The raiser appends the missing command id.
    GameErrorCode{0x110003, "CEC_Progression", "NotCompatableConfig",
                  "Last progression is not compatable with new story config.  Lack of commandId "},
    GameErrorCode{0x110004, "CEC_Progression", "WrongCommandIndex", "CommandIndex is not same as Current Command Index"},
    GameErrorCode{0x120001, "CEC_IAP", "Default", ""},
    GameErrorCode{0x130001, "CEC_Cheat", "Default", ""},
    GameErrorCode{0x130002, "CEC_Cheat", "WrongEpisode", "Episode is not exist"},
    GameErrorCode{0x130003, "CEC_Cheat", "WrongCommandId", "CommandId not in cur episode"},
    GameErrorCode{0x130004, "CEC_Cheat", "NoKeyCommand", "No key command in cur episode"},
    GameErrorCode{0x140001, "CEC_Referral", "Default", ""},
    GameErrorCode{0x140002, "CEC_Referral", "SelfReferralCode", ""},
    GameErrorCode{0x140003, "CEC_Referral", "BeenInvited", ""},
    GameErrorCode{0x140004, "CEC_Referral", "UnvalidCode", ""},
    GameErrorCode{0x150001, "CEC_ProcessMessage", "Default", ""},
    GameErrorCode{0x150002, "CEC_ProcessMessage", "UnknownMessageCategoryOrType",
                  "No message handler for category:{0} type:{1}"},
    GameErrorCode{0x150003, "CEC_ProcessMessage", "UnknownItemType", "Can't recognize item id {0}"},
    GameErrorCode{0x160001, "CEC_Network", "Default", ""},
    GameErrorCode{0x160002, "CEC_Network", "RedirectError", ""},
    GameErrorCode{0x160003, "CEC_Network", "CriticalError", ""},
    GameErrorCode{0x170001, "CEC_Item", "Default", ""},
    GameErrorCode{0x170002, "CEC_Item", "NoRewardClaimTimes", "Item collection reward is already claimed."},
    GameErrorCode{0x170003, "CEC_Item", "WrongItemId", "Item id {0} not found!"},
    GameErrorCode{0x170004, "CEC_Item", "LackPiece", "Insufficient item pieces."},
    GameErrorCode{0x170005, "CEC_Item", "UnknownRewardItemType", "Can't recognize reward item id {0}"},
    GameErrorCode{0x170006, "CEC_Item", "WrongCurrentEpisode", "Current episode is wrong"},
    GameErrorCode{0x170007, "CEC_Item", "WrongCommandIndex", "The command is not a itemcollection command"},
    GameErrorCode{0x170008, "CEC_Item", "UnreachableCommandIndex", "The command is unreachable"},
    GameErrorCode{0x170009, "CEC_Item", "NotCompatableConfig", "The itemid or itemAmout is not correct!"},
    GameErrorCode{0x17000A, "CEC_Item", "WrongCommandId", "The command id is wrong!"},
    GameErrorCode{0x17000B, "CEC_Item", "NoCollectionClaimTimes", "The itemCollection is already claimed"},
    GameErrorCode{0x17000C, "CEC_Item", "NoEnergyGroupInConfig", ""},
    GameErrorCode{0x17000D, "CEC_Item", "NotEnoughGachaTimes", ""},
    GameErrorCode{0x17000E, "CEC_Item", "NoGachaItem", ""},
    GameErrorCode{0x17000F, "CEC_Item", "MistakeGachaType", ""},
    GameErrorCode{0x170010, "CEC_Item", "ProgressionNotReached", "The unlock episode is not reached by the progression"},
    GameErrorCode{0x170011, "CEC_Item", "LackEnergy", "Lack of Energy to buy gacha"},
    GameErrorCode{0x170012, "CEC_Item", "WrongAchievementId", "Achievement id {0} not found!"},
    GameErrorCode{0x170013, "CEC_Item", "LackCollectionAmount", "Insufficient collection amount."},
};

// A row out of order stops the build, since the binary search could otherwise miss codes that are
// present. Equal neighbours pass this test, so a new code must be unique.
static_assert(std::is_sorted(kCodes.begin(), kCodes.end(),
                             [](const GameErrorCode& a, const GameErrorCode& b) { return a.code < b.code; }));

}  // namespace

// The span views the table itself, which lives as long as the program, so callers may keep it.
std::span<const GameErrorCode> GameErrorCodes() { return kCodes; }

// The result points into that same static table: there is nothing to free.
const GameErrorCode* FindGameErrorCode(int32_t code) {
  auto it = std::lower_bound(kCodes.begin(), kCodes.end(), code,
                             [](const GameErrorCode& entry, int32_t c) { return entry.code < c; });
  // lower_bound gives the first row not below the code, which need not be a match: 0x10000B lands
  // on the 0x110001 row and yields nullptr. A code above 0x170013 lands on end(), which must be
  // ruled out before the row is read.
  return it != kCodes.end() && it->code == code ? &*it : nullptr;
}

}  // namespace LnF::Game::Exceptions
