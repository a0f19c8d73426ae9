/*
 * Presents several update sources as one by deciding, for each resource, which source delivers it.
 * Initialize reads the manifests and records the decision in combined.sourceDic as an index into
 * sources. Verify then trims each source's own details to match, so that MakeDownloadList and
 * Update can leave each source to work through what remains its own. The calls have to come in
 * that order.
 */
#include "resources/update/CombinedUpdateSource.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "resources/manifest/ManifestException.h"

namespace Vantorel::Kelt::ResourceManagement {

using OperatorType = UpdateDetailsElement::OperatorType;

// The order of appending matters, since the later of two equal versions wins. Nothing is added
// after Initialize because sourceDic holds positions in this list.
void CombinedUpdateSource::Append(std::shared_ptr<IUpdateSource> source) {
  if (initialised || !source) return;
  sources.push_back(std::move(source));
  priorities.push_back(nextPriority++);
}

void CombinedUpdateSource::Append(std::shared_ptr<IUpdateSource> source, int priority) {
  if (initialised || !source) return;
  sources.push_back(std::move(source));
  priorities.push_back(priority);
  nextPriority = std::max(nextPriority, priority);
}

engine::Routine CombinedUpdateSource::Initialize() {
  for (const auto& source : sources) {
    co_await source->Initialize();
    if (const IResourceManifest* manifest = source->Manifest()) {
      combinedVersion = std::max(combinedVersion, manifest->Version());
    }
  }
  // Searching from the back lets the last of equal versions win: versions 3, 5, 5 give
  // combinedVersion 5 and chosen 2. Without any manifest chosen stays -1 and Manifest() answers
  // null.
  int chosen = -1;
  for (int i = static_cast<int>(sources.size()) - 1; i >= 0 && chosen < 0; --i) {
    const IResourceManifest* manifest = sources[static_cast<size_t>(i)]->Manifest();
    if (manifest && manifest->Version() == combinedVersion) chosen = i;
  }
  if (chosen >= 0) {
    const IResourceManifest& chosenManifest = *sources[static_cast<size_t>(chosen)]->Manifest();
    combined.SetVersion(combinedVersion);
    for (const auto& name : chosenManifest.GetAll()) {
      for (int i = static_cast<int>(sources.size()) - 1; i >= chosen; --i) {
        const IResourceManifest* manifest = sources[static_cast<size_t>(i)]->Manifest();
        if (!manifest || !manifest->Contains(name)) continue;
        // Sources after the chosen one have a lower version, so they supply a resource only if its
        // hash is the same. With versions 5 and 4, chosen is 0: a name with equal hashes comes
        // from source 1, any other falls through to source 0.
        if (i != chosen && manifest->Version() != combinedVersion &&
            manifest->GetHash(name) != chosenManifest.GetHash(name)) {
          continue;
        }
        combined.Set(name, {manifest->GetHash(name), manifest->GetSize(name), manifest->GetEncryptType(name)});
        combined.sourceDic.Set(name, i);
        break;
      }
    }
    hasManifest = true;
  }
  initialised = true;
}

UpdateDetails& CombinedUpdateSource::Verify(const ILocalResourceManifest& localManifest) {
  details = UpdateDetails();
  for (size_t i = 0; i < sources.size(); ++i) {
    UpdateDetails& own = sources[i]->Verify(localManifest);
    for (const auto& name : own.GetAll()) {
      const auto element = own.Get(name);
      // A source that lacks a resource can report it for deletion although another source delivers
      // it. Dropping what is not assigned to source i keeps such a report from removing wanted
      // content.
      if (const int* assigned = combined.sourceDic.Find(name)) {
        if (*assigned == static_cast<int>(i)) {
          details.Add(element);
        } else {
          engine::Log::Info("verify del " + name);
          own.Remove(name);
        }
      } else if ((element->operatorType == OperatorType::Delete || element->operatorType == OperatorType::Remove) &&
                 !details.Contains(name)) {
        // Only the entry goes; the source must not fetch anything for it.
        element->updateType = UpdateDetailsElement::Redirect;
        details.Add(element);
      } else {
        // Reached when an earlier source already reported the same deletion, or for an Add or
        // Update of a name the chosen manifest lacks.
        own.Remove(name);
      }
    }
  }
  return details;
}

// Relies on Verify having trimmed each source's details. A zip named by two sources gets the
// members of both in one list.
void CombinedUpdateSource::MakeDownloadList() {
  details.downloadList.clear();
  details.groupRes.clear();
  for (const auto& source : sources) {
    source->MakeDownloadList();
    UpdateDetails& own = source->GetUpdateDetails();
    details.downloadList.insert(details.downloadList.end(), own.downloadList.begin(), own.downloadList.end());
    for (const auto& [zip, members] : own.groupRes) {
      auto& list = details.groupRes[zip];
      list.insert(list.end(), members.begin(), members.end());
    }
  }
}

engine::Routine CombinedUpdateSource::Update() {
  for (auto it = sources.rbegin(); it != sources.rend(); ++it) co_await (*it)->Update();
}

IUpdateSource& CombinedUpdateSource::SourceOf(const std::string& resource) const {
  const int* index = combined.sourceDic.Find(resource);
  if (!index) throw ManifestException("No source was chosen for resource \"" + resource + "\".");
  return *sources[static_cast<size_t>(*index)];
}

bool CombinedUpdateSource::Contains(const std::string& resource) const {
  // A resource no source was chosen for is simply not held: callers ask before they query.
  return combined.sourceDic.Contains(resource) && SourceOf(resource).Contains(resource);
}
const std::string& CombinedUpdateSource::GetHash(const std::string& resource) const {
  return SourceOf(resource).GetHash(resource);
}
std::string CombinedUpdateSource::GetPath(const std::string& resource) const {
  return SourceOf(resource).GetPath(resource);
}
uint64_t CombinedUpdateSource::GetSize(const std::string& resource) const {
  return SourceOf(resource).GetSize(resource);
}
bool CombinedUpdateSource::GetDeletable(const std::string& resource) const {
  return SourceOf(resource).GetDeletable(resource);
}

}  // namespace Vantorel::Kelt::ResourceManagement
