#pragma once
// The server's players: one record file per profile in "<data>/profiles",
// named by the server-made profile id, so a restarted server keeps its
// players and their sessions. A replay batch is appended to the profile's
// journal (ProfileJournal) with one durable write; the record file is
// replaced atomically for every other change, and when the journal has grown
// past its bound. Reading a profile is its file with its journal replayed.
//
// Each profile has a slot with its own lock: a request works on one profile
// at a time under that lock, so players never wait for each other. The index
// (devices, sessions, referral codes) stays in memory; a profile's record and
// its live session are read in when used and dropped again when idle.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "server/LiveSession.h"
#include "server/ServerRecords.h"

namespace LnF::Server {

class ProfileStore {
 public:
  using Clock = std::chrono::steady_clock;

  // One player. Lock mutex before touching record, live or lastUse.
  struct Slot {
    std::mutex mutex;
    // Empty for a device whose first profile is not stored yet.
    std::string profileId;
    // In memory: null until Load, and again once idle.
    std::shared_ptr<ServerProfileRecord> record;
    // The replay state of the record's current session, when built.
    std::unique_ptr<LiveSession> live;
    Clock::time_point lastUse = Clock::now();
    // Where the files stand, as of the last Load or write.
    int64_t generation = 0;
    uint64_t journalBytes = 0;
    uint64_t recordBytes = 0;
    // The record file's text as this store last wrote or read it, and the
    // file it found there then; empty when unknown.
    std::string recordText;
    struct stat recordFile {};
  };

  // Runs journaled batches (ServerJournalEntry texts, in order) over a
  // profile read from its file. Throws std::exception when one does not
  // replay to the session it recorded.
  using Replayer = std::function<void(ServerProfileRecord&, const std::vector<std::string>& entries)>;
  struct JournalRules {
    // Names the rules batches are replayed with: a journal written under
    // other rules is not replayed with these.
    std::string rules;
    Replayer replay;
    // The journal is folded into the record file once it is larger than
    // both minBytes and ratio times the record file.
    uint64_t minBytes = 64 * 1024;
    double ratio = 1.0;
  };

  explicit ProfileStore(std::filesystem::path dataDir);
  void SetJournalRules(JournalRules journalRules) { journal = std::move(journalRules); }

  // Indexes every profile file (without keeping the records) and removes the
  // temporaries of interrupted writes. A file that cannot be read is reported
  // in Problems() and left as it is; throws std::runtime_error when the folder
  // cannot be made.
  void Open();

  // Slots; null when unknown. SlotOfDevice with create makes the device's
  // slot (without profile id) when it has none, so two logins of a new device
  // meet on one lock.
  std::shared_ptr<Slot> SlotOfDevice(int32_t platform, const std::string& deviceId, bool create = false);
  std::shared_ptr<Slot> SlotOfProfile(const std::string& profileId) const;
  // The profile whose current session this is; null for any other id.
  std::shared_ptr<Slot> SlotOfSession(const std::string& sessionId) const;
  // A session that was current once and has been replaced by a later login.
  bool IsReplacedSession(const std::string& sessionId) const;
  bool ReferralCodeInUse(const std::string& code) const;
  std::optional<std::string> ProfileIdOfReferralCode(const std::string& code) const;
  std::vector<std::string> ProfileIds() const;

  // With the slot's lock held: the record, read from its files when not in
  // memory (a torn last journal entry is cut off); null for a slot without
  // profile. Throws std::runtime_error when the files cannot be read, or the
  // journal is damaged or cannot be replayed: the files are left as they are.
  std::shared_ptr<ServerProfileRecord> Load(Slot& slot);
  // The record as its files hold it now, apart from the one in memory.
  std::shared_ptr<ServerProfileRecord> ReadStored(const std::string& profileId) const;
  // With the slot's lock held: writes the whole record (atomically, and the
  // journal goes) and keeps it as the slot's. A record without journal whose
  // text is the file's, as this store left the file, is not written again:
  // nothing of it is missing from the disk. Throws std::runtime_error when
  // the record has no valid id or the file cannot be written; the caller then
  // Forgets the slot, so the next Load reads what the files still hold.
  void Put(const std::shared_ptr<Slot>& slot, std::shared_ptr<ServerProfileRecord> record);
  // With the slot's lock held, for a loaded slot: appends a batch to the
  // journal (entry is a ServerJournalEntry's text) whose result is record,
  // and keeps record as the slot's; folds the journal into the record file
  // when it outgrew its bound. Throws as Put, and the caller Forgets the slot.
  void Append(const std::shared_ptr<Slot>& slot, std::shared_ptr<ServerProfileRecord> record, const std::string& entry);
  // Folds the journals of the profiles in memory into their record files
  // (at shutdown); failures are logged and leave the journal in place.
  void FoldLoadedJournals();
  void Forget(Slot& slot);
  // Drops the records and live sessions of slots unused for idle, and of the
  // least recently used past maxLoaded, skipping slots in use. Idle ones are
  // looked for at most once a second, however often it is called.
  void DropIdle(Clock::duration idle, size_t maxLoaded);
  size_t LoadedCount() const;

  std::filesystem::path PathOf(const std::string& profileId) const;
  std::filesystem::path JournalPathOf(const std::string& profileId) const;
  const std::filesystem::path& Folder() const { return folder; }
  const std::vector<std::string>& Problems() const { return problems; }

  // The record file's text, and back; Parse throws on text that is not a profile.
  static std::string Serialize(const ServerProfileRecord& profile);
  static std::shared_ptr<ServerProfileRecord> Parse(const std::string& text);
  static std::shared_ptr<ServerProfileRecord> Clone(const ServerProfileRecord& profile);

 private:
  struct Keys {
    std::pair<int32_t, std::string> device;
    std::string sessionId;
    std::string referralCode;
  };
  void Index(const std::shared_ptr<Slot>& slot, const ServerProfileRecord& profile);
  // The record with its journal replayed; with repair, a torn tail is cut off
  // and a stale journal removed. Fills in where slot's files stand.
  std::shared_ptr<ServerProfileRecord> ReadFiles(const std::string& profileId, Slot* slot, bool repair) const;
  // Put without touching the index; the record file's new size.
  void WriteWhole(Slot& slot, ServerProfileRecord& record);
  // Whether the files hold record already: no journal, the same text, and the
  // record file still the one the slot last saw.
  bool StoredAlready(Slot& slot, ServerProfileRecord& record) const;

  std::filesystem::path folder;
  mutable std::mutex indexMutex;
  std::map<std::string, std::shared_ptr<Slot>> byId;
  std::map<std::pair<int32_t, std::string>, std::shared_ptr<Slot>> byDevice;
  std::map<std::string, std::shared_ptr<Slot>> bySession;
  std::map<std::string, std::string> byReferralCode;
  std::map<std::string, Keys> keysOf;  // by profile id: what the index holds for it
  std::set<std::string> replacedSessions;
  Clock::time_point lastSweep = Clock::now();
  std::atomic<size_t> loaded{0};
  std::vector<std::string> problems;
  JournalRules journal;
};

}  // namespace LnF::Server
