#pragma once
// The server's players: one record file per profile in "<data>/profiles",
// named by the server-made profile id and replaced atomically on every write,
// so a restarted server keeps its players and their sessions.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "server/ServerRecords.h"

namespace LnF::Server {

class ProfileStore {
 public:
  explicit ProfileStore(std::filesystem::path dataDir);

  // Reads every profile file. A file that cannot be read is reported in
  // Problems() and left as it is; throws std::runtime_error when the folder
  // cannot be made.
  void Open();

  // Copies: callers change a copy and hand it to Put, so a failed write
  // leaves the stored profile as it was.
  std::shared_ptr<ServerProfileRecord> FindByDevice(int32_t platform, const std::string& deviceId) const;
  std::shared_ptr<ServerProfileRecord> FindById(const std::string& profileId) const;
  // The profile whose current session this is; null for any other id.
  std::shared_ptr<ServerProfileRecord> FindBySession(const std::string& sessionId) const;
  // A session that was current once and has been replaced by a later login.
  bool IsReplacedSession(const std::string& sessionId) const;
  bool ReferralCodeInUse(const std::string& code) const;
  // The profile that owns the code; null for an unknown one.
  std::shared_ptr<ServerProfileRecord> FindByReferralCode(const std::string& code) const;
  std::vector<std::string> ProfileIds() const;

  // Writes the profile file, then takes the profile as the stored one.
  // Throws std::runtime_error (the stored profile unchanged) when the
  // record has no valid id or the file cannot be written.
  void Put(const ServerProfileRecord& profile);

  std::filesystem::path PathOf(const std::string& profileId) const;
  const std::filesystem::path& Folder() const { return folder; }
  const std::vector<std::string>& Problems() const { return problems; }

  // The record file's text, and back; Parse throws on text that is not a profile.
  static std::string Serialize(const ServerProfileRecord& profile);
  static std::shared_ptr<ServerProfileRecord> Parse(const std::string& text);
  static std::shared_ptr<ServerProfileRecord> Clone(const ServerProfileRecord& profile);

 private:
  void Index(const std::shared_ptr<ServerProfileRecord>& profile);

  std::filesystem::path folder;
  std::map<std::string, std::shared_ptr<ServerProfileRecord>> byId;
  std::map<std::pair<int32_t, std::string>, std::string> byDevice;
  std::map<std::string, std::string> bySession;
  std::set<std::string> replacedSessions;
  std::vector<std::string> problems;
};

}  // namespace LnF::Server
