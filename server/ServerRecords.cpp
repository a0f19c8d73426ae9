/*
 * Binds the members of the server's stored records to the names they carry in a saved file. The
 * profile block nests the session and the bound accounts, and the journal entry nests the same
 * session class, so a change to the session's fields reaches both the profile file and the
 * journal. The quoted names are the keys of the stored data: files written earlier hold the old
 * ones, so a member can be renamed freely but its key cannot.
 */
#include "server/ServerRecords.h"

#include "foundation/records/SerializableDataRegistration.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;

KX_RECORD(LnF::Server::ServerSessionRecord) {
  c.Attribute(SerializableDataClassAttribute("LocalServerSession"));
  KX_FIELD("session_id", sessionId);
  KX_FIELD("random_seed", randomSeed);
  KX_FIELD("random_state", randomState);
  KX_FIELD("start_time", startTime);
  KX_FIELD("last_sequence_id", lastSequenceId);
  KX_FIELD("failed", failed);
  KX_FIELD("closed", closed);
}

KX_RECORD(LnF::Server::ServerBoundAccount) {
  c.Attribute(SerializableDataClassAttribute("LocalServerBoundAccount"));
  KX_FIELD("platform", platform);
  KX_FIELD("token_digest", tokenDigest);
}

KX_RECORD(LnF::Server::ServerProfileRecord) {
  c.Attribute(SerializableDataClassAttribute("LocalServerProfile"));
  KX_FIELD("profile_id", profileId);
  KX_FIELD("platform", platform);
  KX_FIELD("device_id", deviceId);
  KX_FIELD("profile_name", profileName);
  KX_FIELD("created_time", createdTime);
  KX_FIELD("last_game_version", lastGameVersion);
  KX_FIELD("time_zone", timeZone);
  KX_FIELD("referral_code", referralCode);
  KX_FIELD("game_data", gameData);
  KX_FIELD("session", session);
  KX_FIELD("messages", messages);
  KX_FIELD("claimed_message_ids", claimedMessageIds);
  KX_FIELD("redeemed_transactions", redeemedTransactions);
  KX_FIELD("bound_accounts", boundAccounts);
  // Stored with the profile data so that a journal can be matched to the rewrite it continues.
  KX_FIELD("journal_generation", journalGeneration);
}

KX_RECORD(LnF::Server::ServerJournalEntry) {
  c.Attribute(SerializableDataClassAttribute("LocalServerJournalEntry"));
  KX_FIELD("actions", actions);
  KX_FIELD("session", session);
}
