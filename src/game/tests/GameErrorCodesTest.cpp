// The game's error codes: the enumerations, the message table and the raised exceptions.
#include <gtest/gtest.h>

#include <string>

#include "game/exceptions/CustomExceptionCodes.h"
#include "game/exceptions/GameErrorMessages.h"

using namespace LnF::Game::Exceptions;

namespace {

// One expected table row. The number appears twice on purpose: enumValue is read from the
// enumeration and code is written out by hand, so renumbering an enumerator shows up as a mismatch
// between them.
struct Expected {
  int32_t enumValue;
  int32_t code;
  const char* group;
  const char* name;
  // The text as the table stores it, with placeholders such as {0} still unfilled; GameError fills
  // them when an exception is raised.
  const char* message;
};

// Brings enumerators of the different CEC types into the one int32_t column of Expected.
template <class E>
int32_t V(E e) {
  return static_cast<int32_t>(e);
}

}  // namespace

// Rows are compared with the table by position, so a new code needs its row at the same place
// here. The upper digits of a code choose the group, 0x10 for CEC_Player up to 0x17 for CEC_Item,
// and the lower ones count from 1, which is Default. Counting is hexadecimal: 0x17000F is followed
// by 0x170010, the sixteenth item code.
TEST(GameErrorCodesTest, EveryCodeWithItsNameAndMessage) {
  // Texts must match exactly, down to the space that ends the NotCompatableConfig message of
  // CEC_Progression.
  const Expected expected[] = {
      {V(CEC_Player::Default), 0x100001, "CEC_Player", "Default", "Illegal PetName!"},
      {V(CEC_Player::LackEnergy), 0x100002, "CEC_Player", "LackEnergy", "Lack of Energy to get next dialogue"},
      {V(CEC_Player::EnergyUpdateTimeNotReach), 0x100003, "CEC_Player", "EnergyUpdateTimeNotReach",
       "Daily Energy time not reach"},
      {V(CEC_Player::GachaUpdateTimeNotReach), 0x100004, "CEC_Player", "GachaUpdateTimeNotReach",
       "Share Gacha time not reach"},
      {V(CEC_Player::NoEnergyClaimTimes), 0x100005, "CEC_Player", "NoEnergyClaimTimes",
       "You can only claim free energy one time"},
      {V(CEC_Player::InsufficientAPAndLackKey), 0x100006, "CEC_Player", "InsufficientAPAndLackKey",
       "AP is not enough and no key!"},
      {V(CEC_Player::WrongMiniGameCard), 0x100007, "CEC_Player", "WrongMiniGameCard", "So much MiniGameCards!"},
      {V(CEC_Player::NullWechatCode), 0x100008, "CEC_Player", "NullWechatCode", ""},
      {V(CEC_Player::WechatResponseError), 0x100009, "CEC_Player", "WechatResponseError", ""},
      {V(CEC_Player::WechatDisabled), 0x10000A, "CEC_Player", "WechatDisabled", ""},
      {V(CEC_Progression::Default), 0x110001, "CEC_Progression", "Default", ""},
      {V(CEC_Progression::WrongCurrentEpisode), 0x110002, "CEC_Progression", "WrongCurrentEpisode",
       "Current episode is wrong"},
      {V(CEC_Progression::NotCompatableConfig), 0x110003, "CEC_Progression", "NotCompatableConfig",
       "Last progression is not compatable with new story config.  Lack of commandId "},
      {V(CEC_Progression::WrongCommandIndex), 0x110004, "CEC_Progression", "WrongCommandIndex",
       "CommandIndex is not same as Current Command Index"},
      {V(CEC_IAP::Default), 0x120001, "CEC_IAP", "Default", ""},
      {V(CEC_Cheat::Default), 0x130001, "CEC_Cheat", "Default", ""},
      {V(CEC_Cheat::WrongEpisode), 0x130002, "CEC_Cheat", "WrongEpisode", "Episode is not exist"},
      {V(CEC_Cheat::WrongCommandId), 0x130003, "CEC_Cheat", "WrongCommandId", "CommandId not in cur episode"},
      {V(CEC_Cheat::NoKeyCommand), 0x130004, "CEC_Cheat", "NoKeyCommand", "No key command in cur episode"},
      {V(CEC_Referral::Default), 0x140001, "CEC_Referral", "Default", ""},
      {V(CEC_Referral::SelfReferralCode), 0x140002, "CEC_Referral", "SelfReferralCode", ""},
      {V(CEC_Referral::BeenInvited), 0x140003, "CEC_Referral", "BeenInvited", ""},
      {V(CEC_Referral::UnvalidCode), 0x140004, "CEC_Referral", "UnvalidCode", ""},
      {V(CEC_ProcessMessage::Default), 0x150001, "CEC_ProcessMessage", "Default", ""},
      {V(CEC_ProcessMessage::UnknownMessageCategoryOrType), 0x150002, "CEC_ProcessMessage",
       "UnknownMessageCategoryOrType", "No message handler for category:{0} type:{1}"},
      {V(CEC_ProcessMessage::UnknownItemType), 0x150003, "CEC_ProcessMessage", "UnknownItemType",
       "Can't recognize item id {0}"},
      {V(CEC_Network::Default), 0x160001, "CEC_Network", "Default", ""},
      {V(CEC_Network::RedirectError), 0x160002, "CEC_Network", "RedirectError", ""},
      {V(CEC_Network::CriticalError), 0x160003, "CEC_Network", "CriticalError", ""},
      {V(CEC_Item::Default), 0x170001, "CEC_Item", "Default", ""},
      {V(CEC_Item::NoRewardClaimTimes), 0x170002, "CEC_Item", "NoRewardClaimTimes",
       "Item collection reward is already claimed."},
      {V(CEC_Item::WrongItemId), 0x170003, "CEC_Item", "WrongItemId", "Item id {0} not found!"},
      {V(CEC_Item::LackPiece), 0x170004, "CEC_Item", "LackPiece", "Insufficient item pieces."},
      {V(CEC_Item::UnknownRewardItemType), 0x170005, "CEC_Item", "UnknownRewardItemType",
       "Can't recognize reward item id {0}"},
      {V(CEC_Item::WrongCurrentEpisode), 0x170006, "CEC_Item", "WrongCurrentEpisode", "Current episode is wrong"},
      {V(CEC_Item::WrongCommandIndex), 0x170007, "CEC_Item", "WrongCommandIndex",
       "The command is not a itemcollection command"},
      {V(CEC_Item::UnreachableCommandIndex), 0x170008, "CEC_Item", "UnreachableCommandIndex",
       "The command is unreachable"},
      {V(CEC_Item::NotCompatableConfig), 0x170009, "CEC_Item", "NotCompatableConfig",
       "The itemid or itemAmout is not correct!"},
      {V(CEC_Item::WrongCommandId), 0x17000A, "CEC_Item", "WrongCommandId", "The command id is wrong!"},
      {V(CEC_Item::NoCollectionClaimTimes), 0x17000B, "CEC_Item", "NoCollectionClaimTimes",
       "The itemCollection is already claimed"},
      {V(CEC_Item::NoEnergyGroupInConfig), 0x17000C, "CEC_Item", "NoEnergyGroupInConfig", ""},
      {V(CEC_Item::NotEnoughGachaTimes), 0x17000D, "CEC_Item", "NotEnoughGachaTimes", ""},
      {V(CEC_Item::NoGachaItem), 0x17000E, "CEC_Item", "NoGachaItem", ""},
      {V(CEC_Item::MistakeGachaType), 0x17000F, "CEC_Item", "MistakeGachaType", ""},
      {V(CEC_Item::ProgressionNotReached), 0x170010, "CEC_Item", "ProgressionNotReached",
       "The unlock episode is not reached by the progression"},
      {V(CEC_Item::LackEnergy), 0x170011, "CEC_Item", "LackEnergy", "Lack of Energy to buy gacha"},
      {V(CEC_Item::WrongAchievementId), 0x170012, "CEC_Item", "WrongAchievementId", "Achievement id {0} not found!"},
      {V(CEC_Item::LackCollectionAmount), 0x170013, "CEC_Item", "LackCollectionAmount",
       "Insufficient collection amount."},
  };
  const auto table = GameErrorCodes();
  // An ASSERT, because the loop runs to the table's size and indexes expected with it; a longer
  // table would otherwise read past the end of the array.
  ASSERT_EQ(table.size(), std::size(expected));
  for (size_t i = 0; i < table.size(); ++i) {
    const Expected& e = expected[i];
    // Checks the enumeration against the written number first; the next line checks the table
    // against the same number, so a failure tells which of the two moved.
    EXPECT_EQ(e.enumValue, e.code) << e.name;
    EXPECT_EQ(table[i].code, e.code) << e.name;
    EXPECT_EQ(table[i].group, e.group) << e.name;
    EXPECT_EQ(table[i].name, e.name) << e.name;
    EXPECT_EQ(table[i].message, e.message) << e.name;
    // Compares addresses, not content. This holds as long as GameErrorCodes hands out a view of
    // the very storage FindGameErrorCode searches; returning a copy of the entries would break it.
    EXPECT_EQ(FindGameErrorCode(e.code), &table[i]) << e.name;
  }
  // These constants equal the Default code of their group: 0x100001 is also CEC_Player::Default,
  // and the same goes for the referral and item groups.
  EXPECT_EQ(CustomExceptionCodes::Player, 0x100001);
  EXPECT_EQ(CustomExceptionCodes::ReferralCode, 0x140001);
  EXPECT_EQ(CustomExceptionCodes::Item, 0x170001);
  // One past the last CEC_Player code, 0x10000A. A code between two groups must give null, not the
  // nearest entry below it.
  EXPECT_EQ(FindGameErrorCode(0x10000B), nullptr);
  // One past the last entry of the whole table, 0x170013. Appending a code to either group means
  // moving these two probes.
  EXPECT_EQ(FindGameErrorCode(0x170014), nullptr);
}

// Covers the ways an exception gets its text: the table's message as it is, the message with
// arguments filled in, and a text given by the caller. In the last case the code stays 0x100003,
// but the advert text takes the place of the table's "Daily Energy time not reach".
TEST(GameErrorCodesTest, RaisedExceptionsCarryCodeAndMessage) {
  struct Case {
    const char* name;
    // GameError returns the exception instead of throwing it, so the cases can hold it as a value
    // and no try block is needed.
    Kestrix::BaseGame::BaseActionException raised;
    int32_t code;
    // The final text after filling: {0} takes the first argument and {1} the second, so
    // "IapRedeemMessage" and "Odd" land after category and type. The integer 1001 is written in
    // plain decimal.
    std::string message;
  } cases[] = {
      {"table message", GameError(CEC_Player::InsufficientAPAndLackKey), 0x100006, "AP is not enough and no key!"},
      {"placeholders filled", GameError(CEC_ProcessMessage::UnknownMessageCategoryOrType, "IapRedeemMessage", "Odd"),
       0x150002, "No message handler for category:IapRedeemMessage type:Odd"},
      {"number argument", GameError(CEC_Item::WrongItemId, 1001), 0x170003, "Item id 1001 not found!"},
      {"one of the timer texts",
       GameErrorWithMessage(CEC_Player::EnergyUpdateTimeNotReach, std::string(EnergyUpdateTimeMessages::Ads)), 0x100003,
       "Ads Energy time not reach"},
      {"reserved code", GameError(CEC_Network::RedirectError), 0x160002, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.raised.Code(), c.code) << c.name;
    EXPECT_EQ(c.raised.Message(), c.message) << c.name;
  }
  // Searching backwards from position 0 can match at the start alone, so a result of 0 means that
  // the string begins with the code. The prefix is in brackets, with upper-case hex digits.
  EXPECT_EQ(GameError(CEC_Item::NoCollectionClaimTimes).ToString().rfind("[0x17000B]", 0), 0u);
}
