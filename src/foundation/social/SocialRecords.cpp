// Record declarations of the referral code, friends, player tags and world broadcasts.
#include "foundation/social/AddFriendResponseDTO.h"
#include "foundation/social/BroadcastMessageDTO.h"
#include "foundation/social/FriendCertificationDTO.h"
#include "foundation/social/FriendDTO.h"
#include "foundation/social/FriendDataDTO.h"
#include "foundation/social/PlayerTags.h"
#include "foundation/social/PullBroadcastMessagesResponse.h"
#include "foundation/social/ReferralCodeDTO.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "foundation/social/TagDTO.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;

// The records in this file are plain data: each gets a registered name and a list of JSON keys
// paired with members. A member can be renamed along with its line, but changing a key changes the
// JSON that others read.
KX_RECORD(Kestrix::BaseGame::ReferralCodeDTO) {
  c.Attribute(SerializableDataClassAttribute("ReferralCodeDTO"));
  KX_FIELD("referral_code", ReferralCode);
}

KX_RECORD(Kestrix::BaseGame::FriendDTO) {
  // The entries in this list take their own keys from the FriendDataDTO block below.
  c.Attribute(SerializableDataClassAttribute("FriendDTO"));
  KX_FIELD("friends", friends);
}

KX_RECORD(Kestrix::BaseGame::FriendDataDTO) {
  c.Attribute(SerializableDataClassAttribute("FriendDataDTO"));
  KX_FIELD("friend_profile_id", friendProfileId);
  KX_FIELD("social_platform", socialPlatform);
}

KX_RECORD(Kestrix::BaseGame::AddFriendResponseDTO) {
  c.Attribute(SerializableDataClassAttribute("AddFriendResponseDTO"));
  KX_FIELD("success", success);
}

KX_RECORD(Kestrix::BaseGame::FriendCertificationDTO) {
  c.Attribute(SerializableDataClassAttribute("FriendCertificationDTO"));
  KX_FIELD("certificatioin", certification);
}

KX_RECORD(Kestrix::BaseGame::TagDTO) {
  c.Attribute(SerializableDataClassAttribute("TagDTO"));
  KX_FIELD("update_time", updateTime);
  KX_FIELD("rev", rev);
  // A map of records nests three levels deep: a key "a" with one tag "x" gives
  // {"tags":{"a":{"tag_list":["x"]}}}.
  KX_FIELD("tags", tags);
}

KX_RECORD(Kestrix::BaseGame::PlayerTags) {
  c.Attribute(SerializableDataClassAttribute("PlayerTags"));
  KX_FIELD("tag_list", tagList);
}

KX_RECORD(Kestrix::BaseGame::PullBroadcastMessagesResponse) {
  c.Attribute(SerializableDataClassAttribute("PullBroadcastMessagesResponse"));
  // Each entry is written with the keys of BroadcastMessageDTO, so a change there also changes
  // this response.
  KX_FIELD("msgs", Msgs);
}

KX_RECORD(Kestrix::BaseGame::BroadcastMessageDTO) {
  c.Attribute(SerializableDataClassAttribute("BroadcastMessageDTO"));
  KX_FIELD("message_id", MessageId);
  KX_FIELD("sender_id", SenderId);
  KX_FIELD("sender_name", SenderName);
  KX_FIELD("send_timestamp", SendTimestamp);
  KX_FIELD("message_type", MessageType);
  // A list of nullable strings rather than one text, so one part can be null while others hold a
  // value.
  KX_FIELD("message_body", MessageBody);
  KX_FIELD("broadcast_channel", BroadcastChannel);
}
