#pragma once
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "resources/manifest/ILocalResourceManifest.h"
#include "resources/manifest/IResourceManifest.h"
#include "resources/manifest/UpdateDetails.h"

namespace Vantorel::Kelt::ResourceManagement {

// A place the game's content comes from: it knows its manifest, compares it
// with the local one and fetches what changed into the persistent data folder.
class IUpdateSource {
 public:
  virtual ~IUpdateSource() = default;
  // The source's manifest once Initialize read it; null before, and when it could not.
  virtual const IResourceManifest* Manifest() const = 0;
  // The details of the last Verify.
  virtual UpdateDetails& GetUpdateDetails() = 0;
  virtual engine::Routine Initialize() = 0;
  // Compares with the local manifest; stores and answers the details.
  virtual UpdateDetails& Verify(const ILocalResourceManifest& localManifest) = 0;
  // Fills the stored details' downloadList and groupRes.
  virtual void MakeDownloadList() = 0;
  // Fetches everything in the download list.
  virtual engine::Routine Update() = 0;
  virtual bool Contains(const std::string& resource) const = 0;
  virtual const std::string& GetHash(const std::string& resource) const = 0;
  // The tag path under which the resource is installed.
  virtual std::string GetPath(const std::string& resource) const = 0;
  virtual uint64_t GetSize(const std::string& resource) const = 0;
  virtual EncryptType GetEncryptType(const std::string& resource) const = 0;
  virtual bool GetDeletable(const std::string& resource) const = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
