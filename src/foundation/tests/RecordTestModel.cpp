/*
 * Registers the member names of the model's three enums, which the tests turn into text and parse
 * back. Order matters among names that share a value: a halving search picks the one written, so
 * adding or moving a member can change the expected text.
 */
#include "RecordTestModel.h"

KX_ENUM(rt::Channel) {
  e.Member("None", rt::Channel::None);
  e.Member("PlayerAsyncReplay", rt::Channel::PlayerAsyncReplay);
  e.Member("OrderPlayer", rt::Channel::OrderPlayer);
  e.Member("PlayerProgression", rt::Channel::PlayerProgression);
  e.Member("Player", rt::Channel::Player);
  e.Member("Social", rt::Channel::Social);
  e.Member("Matchmaking", rt::Channel::Matchmaking);
  e.Member("Clan", rt::Channel::Clan);
  e.Member("Search", rt::Channel::Search);
  e.Member("Friend", rt::Channel::Friend);
  e.Member("Max", rt::Channel::Max);
}

KX_ENUM(rt::Platform) {
  e.Member("AppleGameCenter", rt::Platform::AppleGameCenter);
  e.Member("Apple", rt::Platform::Apple);
  e.Member("GooglePlayGame", rt::Platform::GooglePlayGame);
  e.Member("GooglePlay", rt::Platform::GooglePlay);
  e.Member("Facebook", rt::Platform::Facebook);
  e.Member("WeChat", rt::Platform::WeChat);
  e.Member("Weibo", rt::Platform::Weibo);
}

KX_ENUM(rt::Access) {
  // Lets a combined value be written as a list: 3 becomes "Read, Write" instead of digits.
  e.Flags(true);
  e.Member("None", rt::Access::None);
  e.Member("Read", rt::Access::Read);
  e.Member("Write", rt::Access::Write);
  e.Member("Admin", rt::Access::Admin);
}
