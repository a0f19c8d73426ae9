#pragma once
// The three copies of a player's data after a run: the game's local mirror
// ("Save/<key>.json" in its data folder), the server's profile as it holds
// it, and the profile's stored file. Each proxy is compared in the one-line
// JSON form of its record, the mirror's as the game reads its files back.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"
#include "server/ServerRecords.h"

namespace e2e {

struct MirrorReport {
  std::vector<std::string> differences;
  bool Equal() const { return differences.empty(); }
  std::string Text() const;
};

class MirrorComparison {
 public:
  // The game's "Save" folder below its data folder (never the server's
  // store below it); empty when there is none.
  static std::filesystem::path FindSaveFolder(const std::filesystem::path& dataDir);
  // Proxy by proxy: every proxy of the server's profile has a mirror file of
  // the same record, the stored profile (when given) holds the same, and the
  // mirror has no proxy the server lacks.
  static MirrorReport Compare(const std::filesystem::path& saveFolder, const LnF::Server::ServerProfileRecord& held,
                              const LnF::Server::ServerProfileRecord* stored);
  // The proxies of a profile by key, one line each; the members named in
  // masked (at any depth) read as null, for the copies of two runs whose
  // clocks differ.
  static std::map<std::string, std::string> ProxyLines(const LnF::Server::ServerProfileRecord& profile,
                                                       const std::set<std::string>& masked = {});
  static std::string RecordLine(const Kestrix::BaseGame::SerializableDataBase* record);
};

}  // namespace e2e
