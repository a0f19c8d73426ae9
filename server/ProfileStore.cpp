/*
 * Keeps player profiles on disk and the ones in use in memory, with one slot per player. Open
 * indexes the record files; Load later reads a record and replays its journal into the slot. A
 * batch is then stored by Append as a journal entry, while Put writes the whole record, and a
 * journal grown too large is folded into the record file by WriteWhole. The generation number ties
 * a journal to the record file it continues. indexMutex guards the lookup maps and each slot's
 * mutex guards its contents; Load, Put and Append do not take the slot's mutex, so their caller
 * must hold it.
 */
#include "server/ProfileStore.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/device/Log.h"
#include "engine/io/File.h"
#include "foundation/records/JsonSerializeOptions.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "server/ProfileJournal.h"
#include "server/ServerIds.h"

namespace LnF::Server {

namespace {

// The registry must be published before the store reads or writes a record; without it this throws
// logic_error.
std::shared_ptr<Kestrix::BaseGame::SerializableDataLibrary> Library() {
  auto lib = Kestrix::BaseGame::SerializableDataLibrary::Instance();
  if (!lib) throw std::logic_error("the record registry is not built");
  return lib;
}

}  // namespace

ProfileStore::ProfileStore(std::filesystem::path dataDir) : folder(std::move(dataDir) / "profiles") {}

std::string ProfileStore::Serialize(const ServerProfileRecord& profile) {
  Kestrix::BaseGame::Nullable<std::string> text;
  if (!Library()->SerializeToJsonString(&profile, text) || !text)
    throw std::runtime_error("a profile record could not be written");
  return *text;
}

std::shared_ptr<ServerProfileRecord> ProfileStore::Parse(const std::string& text) {
  auto profile = Library()->SerializeFromJsonString<ServerProfileRecord>(text);
  if (!profile) throw std::runtime_error("not a profile record");
  if (!profile->profileId || !ServerIds::IsGuid(*profile->profileId))
    throw std::runtime_error("a profile record without a valid profile id");
  // Absent collections become empty ones, so code that works on a parsed record can use these
  // three without a null test.
  if (!profile->messages) profile->messages.emplace();
  if (!profile->claimedMessageIds) profile->claimedMessageIds.emplace();
  if (!profile->redeemedTransactions) profile->redeemedTransactions.emplace();
  return profile;
}

// The copy goes through the JSON text, so it shares no nested object with the original. It also
// passes Parse's checks: a record without a valid id throws.
std::shared_ptr<ServerProfileRecord> ProfileStore::Clone(const ServerProfileRecord& profile) {
  return Parse(Serialize(profile));
}

std::filesystem::path ProfileStore::PathOf(const std::string& profileId) const {
  return folder / (profileId + ".json");
}

std::filesystem::path ProfileStore::JournalPathOf(const std::string& profileId) const {
  return folder / (profileId + ".journal");
}

// Builds the indexes from the record files. A file that cannot be read or does not fit is noted in
// problems and left out, so one bad profile does not keep the others from being served.
void ProfileStore::Open() {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw std::runtime_error("cannot make the profile folder " + folder.string() + ": " + ec.message());
  engine::File::RemoveOrphanedTemporaries(folder);

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto& path = entry.path();
    if (!entry.is_regular_file() || path.extension() != ".json" || !ServerIds::IsGuid(path.stem().string()))
      continue;
    files.push_back(path);
  }
  // directory_iterator gives no fixed order. Sorting makes it predictable which of two files for
  // the same device is indexed: the first by path, while the second becomes a problem.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string text, error;
    if (!engine::File::ReadAll(path, text, &error)) {
      problems.push_back(path.string() + ": " + error);
      continue;
    }
    try {
      auto profile = Parse(text);
      if (*profile->profileId != path.stem().string())
        throw std::runtime_error("the file name and the profile id differ");
      if (byDevice.count({profile->platform, profile->deviceId.value_or("")}))
        throw std::runtime_error("another profile holds the same device");
      // Only the id goes into the slot. The record parsed here serves for its index keys and is
      // then dropped; Load reads it again when the profile is first needed.
      auto slot = std::make_shared<Slot>();
      slot->profileId = *profile->profileId;
      std::lock_guard lock(indexMutex);
      Index(slot, *profile);
    } catch (const std::exception& e) {
      problems.push_back(path.string() + ": " + e.what());
    }
  }
}

// Points each lookup map at the slot and retires the keys the profile had before. The caller holds
// indexMutex. keysOf remembers the last keys, since the new record no longer tells what the old
// session or referral code was.
void ProfileStore::Index(const std::shared_ptr<Slot>& slot, const ServerProfileRecord& profile) {
  const std::string& id = *profile.profileId;
  Keys keys{{profile.platform, profile.deviceId.value_or("")},
            profile.session ? profile.session->sessionId.value_or("") : "", profile.referralCode.value_or("")};
  auto old = keysOf.find(id);
  if (old != keysOf.end()) {
    // When session A gives way to B, A leaves bySession and enters replacedSessions. SlotOfSession
    // then answers null for A while IsReplacedSession answers true, which tells a superseded
    // session from an unknown one.
    if (!old->second.sessionId.empty() && old->second.sessionId != keys.sessionId) {
      bySession.erase(old->second.sessionId);
      replacedSessions.insert(old->second.sessionId);
    }
    if (old->second.referralCode != keys.referralCode) byReferralCode.erase(old->second.referralCode);
  }
  byId[id] = slot;
  byDevice[keys.device] = slot;
  if (!keys.sessionId.empty()) bySession[keys.sessionId] = slot;
  if (!keys.referralCode.empty()) byReferralCode[keys.referralCode] = id;
  keysOf[id] = std::move(keys);
}

std::shared_ptr<ProfileStore::Slot> ProfileStore::SlotOfDevice(int32_t platform, const std::string& deviceId,
                                                               bool create) {
  std::lock_guard lock(indexMutex);
  auto it = byDevice.find({platform, deviceId});
  if (it != byDevice.end()) return it->second;
  if (!create) return nullptr;
  // The empty slot is entered while the index is still locked, so two simultaneous first logins of
  // a device get the same slot and meet at its mutex. Until Put gives it a profile id, Load
  // answers null for it.
  auto slot = std::make_shared<Slot>();
  byDevice[{platform, deviceId}] = slot;
  return slot;
}

std::shared_ptr<ProfileStore::Slot> ProfileStore::SlotOfProfile(const std::string& profileId) const {
  std::lock_guard lock(indexMutex);
  auto it = byId.find(profileId);
  return it == byId.end() ? nullptr : it->second;
}

std::shared_ptr<ProfileStore::Slot> ProfileStore::SlotOfSession(const std::string& sessionId) const {
  std::lock_guard lock(indexMutex);
  auto it = bySession.find(sessionId);
  return it == bySession.end() ? nullptr : it->second;
}

bool ProfileStore::IsReplacedSession(const std::string& sessionId) const {
  std::lock_guard lock(indexMutex);
  return replacedSessions.count(sessionId) != 0;
}

bool ProfileStore::ReferralCodeInUse(const std::string& code) const { return ProfileIdOfReferralCode(code).has_value(); }

std::optional<std::string> ProfileStore::ProfileIdOfReferralCode(const std::string& code) const {
  std::lock_guard lock(indexMutex);
  auto it = byReferralCode.find(code);
  if (it == byReferralCode.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> ProfileStore::ProfileIds() const {
  std::lock_guard lock(indexMutex);
  std::vector<std::string> ids;
  for (const auto& [id, slot] : byId) ids.push_back(id);
  return ids;
}

// With no slot to fill and repair off, this leaves both files and the memory state untouched.
std::shared_ptr<ServerProfileRecord> ProfileStore::ReadStored(const std::string& profileId) const {
  return ReadFiles(profileId, nullptr, false);
}

// Rebuilds the current record: the record file is parsed and the journal's entries are replayed
// over it, if the journal continues that very file. slot, when given, receives what later writes
// need. Only with repair are stale journals removed and torn ends cut.
std::shared_ptr<ServerProfileRecord> ProfileStore::ReadFiles(const std::string& profileId, Slot* slot,
                                                             bool repair) const {
  std::string text, error;
  if (!engine::File::ReadAll(PathOf(profileId), text, &error))
    throw std::runtime_error("cannot read the profile " + profileId + ": " + error);
  auto record = Parse(text);
  const auto journalPath = JournalPathOf(profileId);
  const ProfileJournal::Contents contents = ProfileJournal::Read(journalPath);
  uint64_t journalBytes = 0;
  if (contents.exists) {
    // Folding writes the record file first and removes the journal second. If the process stops in
    // between, the record says generation 5 and the journal still 4; its batches are in the record
    // already, and a replay would apply them twice.
    if (contents.headerMissing || contents.generation < record->journalGeneration) {
      // Cut short while it was made (nothing in it was acknowledged), or
      // folded into the record file already and its removal did not last.
      if (repair) ProfileJournal::Remove(journalPath);
    } else if (contents.generation > record->journalGeneration) {
      // Batches folded between the two generations are missing from this record file, so a replay
      // would start from the wrong state.
      throw std::runtime_error("the journal of " + profileId + " continues a later record file than " +
                               PathOf(profileId).string() + " holds; both are left as they are");
    } else {
      // Entries are batches to be run again, not results, so under other rules they could give a
      // different profile than the one the player was shown.
      if (contents.rules != journal.rules)
        throw std::runtime_error("the journal of " + profileId +
                                 " was written under other rules than this server's; both files are left as they are");
      if (!contents.entries.empty()) {
        if (!journal.replay) throw std::logic_error("the profile store has no journal replayer");
        try {
          journal.replay(*record, contents.entries);
        } catch (const std::exception& e) {
          throw std::runtime_error("the journal of " + profileId + " does not replay (" + e.what() +
                                   "); both files are left as they are");
        }
      }
      // The next frame starts at goodBytes. If it were shorter than the torn piece, the rest of
      // that piece would stay behind it: a 100-byte frame over 300 torn bytes leaves 200 of them.
      if (contents.tornTail && repair) {
        if (!ProfileJournal::Truncate(journalPath, contents.goodBytes))
          throw std::runtime_error("cannot cut the torn end of the journal of " + profileId);
        engine::Log::Warning("[GameServer] the unacknowledged last entry of the journal of " + profileId +
                             " was cut short; it is dropped");
      }
      journalBytes = contents.goodBytes;
    }
  }
  if (slot) {
    slot->generation = record->journalGeneration;
    slot->journalBytes = journalBytes;
    slot->recordBytes = text.size();
    slot->recordText.clear();
    // recordText is kept only together with the file's stat data, because StoredAlready needs both
    // to trust the comparison.
    if (::stat(PathOf(profileId).c_str(), &slot->recordFile) == 0) slot->recordText = std::move(text);
  }
  return record;
}

// Answers the record in memory, reading it first if needed; null means that the slot has no
// profile yet. When ReadFiles throws, the slot stays without a record and the next call tries
// again.
std::shared_ptr<ServerProfileRecord> ProfileStore::Load(Slot& slot) {
  slot.lastUse = Clock::now();
  if (!slot.record && !slot.profileId.empty()) {
    slot.record = ReadFiles(slot.profileId, &slot, true);
    ++loaded;
  }
  return slot.record;
}

// Tells whether the record file already holds exactly this record. That takes an empty journal,
// the same text as last read or written, and a file on disk that is still the same one.
bool ProfileStore::StoredAlready(Slot& slot, ServerProfileRecord& record) const {
  if (slot.journalBytes != 0 || slot.recordText.empty()) return false;
  const int64_t before = record.journalGeneration;
  // The text contains the generation, so the record takes the stored one for the comparison;
  // otherwise that number alone could make equal profiles differ. It is put back unless the answer
  // is true.
  record.journalGeneration = slot.generation;
  std::string text;
  try {
    text = Serialize(record);
  } catch (...) {
    record.journalGeneration = before;
    throw;
  }
  struct stat now {};
  if (text != slot.recordText || ::stat(PathOf(*record.profileId).c_str(), &now) != 0 ||
      !engine::File::SameFile(now, slot.recordFile)) {
    record.journalGeneration = before;
    return false;
  }
  return true;
}

// Replaces the record file with the current state under the next generation and drops the journal.
// If writing fails, the record gets its old generation back and the journal remains, so the files
// on disk still belong together.
void ProfileStore::WriteWhole(Slot& slot, ServerProfileRecord& record) {
  // Most answers change nothing of the player; a write would only cost its
  // two flushes.
  if (StoredAlready(slot, record)) return;
  const std::string& id = *record.profileId;
  const int64_t before = record.journalGeneration;
  record.journalGeneration = slot.generation + 1;
  std::string text, error;
  try {
    text = Serialize(record);
  } catch (...) {
    record.journalGeneration = before;
    throw;
  }
  // Cleared before the write, so that after a failure StoredAlready cannot compare against text
  // that may no longer match the file.
  slot.recordText.clear();
  if (!engine::File::WriteAllAtomic(PathOf(id), text, &error)) {
    record.journalGeneration = before;
    throw std::runtime_error("cannot write the profile " + id + ": " + error);
  }
  // The journal's batches are in the file now; should the removal not last,
  // its generation marks it as folded.
  ProfileJournal::Remove(JournalPathOf(id));
  slot.generation = record.journalGeneration;
  slot.journalBytes = 0;
  slot.recordBytes = text.size();
  if (::stat(PathOf(id).c_str(), &slot.recordFile) == 0) slot.recordText = std::move(text);
}

void ProfileStore::Put(const std::shared_ptr<Slot>& slot, std::shared_ptr<ServerProfileRecord> record) {
  if (!record || !record->profileId || !ServerIds::IsGuid(*record->profileId))
    throw std::runtime_error("a profile without a valid profile id cannot be stored");
  // The file is written before the slot's record or the index changes. If this throws, lookups and
  // the record in memory stay as they were.
  WriteWhole(*slot, *record);
  slot->profileId = *record->profileId;
  // loaded counts slots that hold a record, so replacing one record by another does not raise it.
  if (!slot->record) ++loaded;
  slot->record = std::move(record);
  slot->lastUse = Clock::now();
  std::lock_guard lock(indexMutex);
  Index(slot, *slot->record);
}

// Stores one batch durably without rewriting the record file. record is the state after the batch
// and entry is what replays it; the slot takes the new state only once the entry is on disk, so a
// failed write leaves the old state in memory.
void ProfileStore::Append(const std::shared_ptr<Slot>& slot, std::shared_ptr<ServerProfileRecord> record,
                          const std::string& entry) {
  if (!record || !record->profileId || *record->profileId != slot->profileId || !slot->record)
    throw std::runtime_error("a batch is journaled only for the profile in memory");
  const std::string& id = *record->profileId;
  const auto path = JournalPathOf(id);
  const std::string frame = ProfileJournal::Frame(entry);
  if (slot->journalBytes == 0) {
    // A new journal's header and first batch go to disk with one flush.
    slot->journalBytes =
        ProfileJournal::Create(path, ProfileJournal::HeaderFrame(slot->generation, journal.rules), frame);
  } else {
    ProfileJournal::Append(path, slot->journalBytes, frame);
    slot->journalBytes += frame.size();
  }
  slot->record = std::move(record);
  slot->lastUse = Clock::now();
  // The journal is folded once it passes the larger of the two bounds. If minBytes were 65,536 and
  // ratio 0.5, a record file of 400,000 bytes would let it reach 200,000 bytes, and a small record
  // would still get 65,536.
  if (static_cast<double>(slot->journalBytes) <=
      std::max(static_cast<double>(journal.minBytes), journal.ratio * static_cast<double>(slot->recordBytes)))
    return;
  try {
    WriteWhole(*slot, *slot->record);
  } catch (const std::exception& e) {
    // The batch is stored; the journal only grows on.
    engine::Log::Error(std::string("[GameServer] the journal of ") + id + " stays unfolded: " + e.what());
  }
}

void ProfileStore::FoldLoadedJournals() {
  std::vector<std::shared_ptr<Slot>> slots;
  {
    // The slots are copied out so that indexMutex is free before a slot is locked. Put takes the
    // locks the other way round, with the slot's held by its caller, so holding both here could
    // deadlock.
    std::lock_guard lock(indexMutex);
    for (const auto& [id, slot] : byId) slots.push_back(slot);
  }
  for (const auto& slot : slots) {
    std::lock_guard lock(slot->mutex);
    if (!slot->record || slot->journalBytes == 0) continue;
    // Caught for each slot, so one profile that cannot be written does not stop the rest; its
    // journal stays and is replayed at the next load.
    try {
      WriteWhole(*slot, *slot->record);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[GameServer] the journal of ") + slot->profileId + " stays unfolded: " + e.what());
    }
  }
}

// Frees the memory without writing anything, as Put and Append have stored the state before they
// place it in the slot. The slot stays indexed, and Load brings the record back.
void ProfileStore::Forget(Slot& slot) {
  if (slot.record) --loaded;
  slot.record.reset();
  slot.live.reset();
  slot.recordText.clear();
}

// Drops records unused for idle and, when more than maxLoaded are in memory, the least recently
// used as well. Unless it is crowded, a sweep runs at most once a second, so frequent calls stay
// cheap.
void ProfileStore::DropIdle(Clock::duration idle, size_t maxLoaded) {
  std::vector<std::shared_ptr<Slot>> slots;
  Clock::time_point now = Clock::now();
  const bool crowded = loaded > maxLoaded;
  {
    std::lock_guard lock(indexMutex);
    if (!crowded && now - lastSweep < std::chrono::seconds(1)) return;
    lastSweep = now;
    for (const auto& [id, slot] : byId) slots.push_back(slot);
  }
  std::vector<std::pair<Clock::time_point, std::shared_ptr<Slot>>> kept;
  for (const auto& slot : slots) {
    // A slot whose lock is taken is in use, so it is passed over instead of making the sweep wait.
    std::unique_lock lock(slot->mutex, std::try_to_lock);
    if (!lock.owns_lock() || !slot->record) continue;
    if (now - slot->lastUse >= idle)
      Forget(*slot);
    else if (crowded)
      kept.emplace_back(slot->lastUse, slot);
  }
  if (loaded <= maxLoaded) return;
  // The least recently used go, down to nine tenths of the bound, so that the
  // next sweep is a while away.
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A bound of 1,000 gives a target of 900. Below 10 the division gives 0, and the target is the
  // bound itself.
  size_t target = maxLoaded - maxLoaded / 10;
  for (const auto& [used, slot] : kept) {
    if (loaded <= target) break;
    std::unique_lock lock(slot->mutex, std::try_to_lock);
    // The lock was released after the first pass, so the slot may have been used or emptied since.
    // A changed lastUse means that it is no longer among the oldest, and it is kept.
    if (lock.owns_lock() && slot->record && slot->lastUse == used) Forget(*slot);
  }
}

// Counts the slots that really hold a record instead of reading the running counter. Unlike
// DropIdle it waits for busy slots, so it can take as long as the requests that hold them.
size_t ProfileStore::LoadedCount() const {
  std::vector<std::shared_ptr<Slot>> slots;
  {
    std::lock_guard lock(indexMutex);
    for (const auto& [id, slot] : byId) slots.push_back(slot);
  }
  size_t loaded = 0;
  for (const auto& slot : slots) {
    std::lock_guard lock(slot->mutex);
    if (slot->record) ++loaded;
  }
  return loaded;
}

}  // namespace LnF::Server
