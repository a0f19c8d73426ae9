#pragma once
// What the local game server keeps of a player, one record file per profile.
// The session travels in the same file, so the player data, the generator's
// state and the last applied sequence id are always written together.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/actions/ActionItem.h"
#include "foundation/login/AccountServicePlatform.h"
#include "foundation/messages/PlayerMessage.h"
#include "foundation/login/PlayerProfileDTO.h"
#include "foundation/records/SerializableDataBase.h"

namespace LnF::Server {

using Kestrix::BaseGame::Nullable;

class ServerSessionRecord : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Nullable<std::string> sessionId;  // "session_id"
  int64_t randomSeed = 0;           // "random_seed", as sent in the login reply
  int64_t randomState = 0;          // "random_state", the generator after the last applied action
  int64_t startTime = 0;            // "start_time", the server time of the login reply
  int64_t lastSequenceId = 0;       // "last_sequence_id", channel 1
  // A replayed action failed: the player data went another way than the
  // client's, so nothing more is replayed until the next login.
  bool failed = false;  // "failed"
  bool closed = false;  // "closed", logged out
};

// A social account bound to a profile. The account's token is a credential of
// the player's: only its keyed digest is kept, enough to know the account again.
class ServerBoundAccount : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::AccountServicePlatform platform = Kestrix::BaseGame::AccountServicePlatform::Apple;  // "platform"
  Nullable<std::string> tokenDigest;  // "token_digest"
};

class ServerProfileRecord : public Kestrix::BaseGame::SerializableDataBase {
 public:
  using MessageList = std::vector<std::shared_ptr<Kestrix::BaseGame::PlayerMessage>>;
  using TextList = std::vector<Nullable<std::string>>;

  Nullable<std::string> profileId;        // "profile_id", made by the server
  int32_t platform = 0;                   // "platform", a DevicePlatform value
  Nullable<std::string> deviceId;         // "device_id"
  Nullable<std::string> profileName;      // "profile_name"
  int64_t createdTime = 0;                // "created_time"
  Nullable<std::string> lastGameVersion;  // "last_game_version"
  Nullable<std::string> timeZone;         // "time_zone", of the last login
  Nullable<std::string> referralCode;     // "referral_code"
  std::shared_ptr<Kestrix::BaseGame::PlayerProfileDTO> gameData;  // "game_data"
  std::shared_ptr<ServerSessionRecord> session;                   // "session"
  // Messages are granted from these copies, never from what a client sends back.
  Nullable<MessageList> messages = MessageList();          // "messages"
  Nullable<TextList> claimedMessageIds = TextList();       // "claimed_message_ids"
  Nullable<TextList> redeemedTransactions = TextList();    // "redeemed_transactions"
  using AccountList = std::vector<std::shared_ptr<ServerBoundAccount>>;
  Nullable<AccountList> boundAccounts = AccountList();  // "bound_accounts", one per platform at most
  // Counts the file's rewrites: the journal continues the one whose
  // generation it names (0 in files from before there were journals).
  int64_t journalGeneration = 0;  // "journal_generation"
};

// One journaled batch: the replay items it applied, in order, and the session
// after them. Replaying the items on the profile before them gives the data
// after; the session's generator state must come out the same.
class ServerJournalEntry : public Kestrix::BaseGame::SerializableDataBase {
 public:
  using ItemList = std::vector<std::shared_ptr<Kestrix::BaseGame::ActionItem>>;
  Nullable<ItemList> actions = ItemList();       // "actions"
  std::shared_ptr<ServerSessionRecord> session;  // "session"
};

}  // namespace LnF::Server
