#include "server/ProfileStore.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/io/File.h"
#include "foundation/records/JsonSerializeOptions.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "server/ServerIds.h"

namespace LnF::Server {

namespace {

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
  if (!profile->messages) profile->messages.emplace();
  if (!profile->claimedMessageIds) profile->claimedMessageIds.emplace();
  if (!profile->redeemedTransactions) profile->redeemedTransactions.emplace();
  return profile;
}

std::shared_ptr<ServerProfileRecord> ProfileStore::Clone(const ServerProfileRecord& profile) {
  return Parse(Serialize(profile));
}

std::filesystem::path ProfileStore::PathOf(const std::string& profileId) const {
  return folder / (profileId + ".json");
}

void ProfileStore::Open() {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw std::runtime_error("cannot make the profile folder " + folder.string() + ": " + ec.message());

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto& path = entry.path();
    if (!entry.is_regular_file() || path.extension() != ".json" || !ServerIds::IsGuid(path.stem().string()))
      continue;
    files.push_back(path);
  }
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
      Index(profile);
    } catch (const std::exception& e) {
      problems.push_back(path.string() + ": " + e.what());
    }
  }
}

void ProfileStore::Index(const std::shared_ptr<ServerProfileRecord>& profile) {
  const std::string& id = *profile->profileId;
  auto old = byId.find(id);
  if (old != byId.end() && old->second->session && old->second->session->sessionId) {
    const std::string& oldSession = *old->second->session->sessionId;
    bool same = profile->session && profile->session->sessionId == oldSession;
    if (!same) {
      bySession.erase(oldSession);
      replacedSessions.insert(oldSession);
    }
  }
  byId[id] = profile;
  byDevice[{profile->platform, profile->deviceId.value_or("")}] = id;
  if (profile->session && profile->session->sessionId) bySession[*profile->session->sessionId] = id;
}

void ProfileStore::Put(const ServerProfileRecord& profile) {
  if (!profile.profileId || !ServerIds::IsGuid(*profile.profileId))
    throw std::runtime_error("a profile without a valid profile id cannot be stored");
  std::string text = Serialize(profile);
  auto stored = Parse(text);
  std::string error;
  if (!engine::File::WriteAllAtomic(PathOf(*profile.profileId), text, &error))
    throw std::runtime_error("cannot write the profile " + *profile.profileId + ": " + error);
  Index(stored);
}

std::shared_ptr<ServerProfileRecord> ProfileStore::FindById(const std::string& profileId) const {
  auto it = byId.find(profileId);
  return it == byId.end() ? nullptr : Clone(*it->second);
}

std::shared_ptr<ServerProfileRecord> ProfileStore::FindByDevice(int32_t platform, const std::string& deviceId) const {
  auto it = byDevice.find({platform, deviceId});
  return it == byDevice.end() ? nullptr : FindById(it->second);
}

std::shared_ptr<ServerProfileRecord> ProfileStore::FindBySession(const std::string& sessionId) const {
  auto it = bySession.find(sessionId);
  return it == bySession.end() ? nullptr : FindById(it->second);
}

bool ProfileStore::IsReplacedSession(const std::string& sessionId) const {
  return replacedSessions.count(sessionId) != 0;
}

bool ProfileStore::ReferralCodeInUse(const std::string& code) const { return FindByReferralCode(code) != nullptr; }

std::shared_ptr<ServerProfileRecord> ProfileStore::FindByReferralCode(const std::string& code) const {
  for (const auto& [id, profile] : byId)
    if (profile->referralCode == code) return Clone(*profile);
  return nullptr;
}

std::vector<std::string> ProfileStore::ProfileIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, profile] : byId) ids.push_back(id);
  return ids;
}

}  // namespace LnF::Server
