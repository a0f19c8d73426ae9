#pragma once
#include <cstdint>
#include <string>

#include "resources/scramble/EncryptType.h"

namespace Vantorel::Kelt::ResourceManagement {

// One resource of a source's manifest.
struct ResourceData {
  // The content build's fingerprint; only ever compared for exact equality.
  std::string hash;
  // Bytes of the file as stored, after protection.
  uint64_t size = 0;
  EncryptType encrypType = EncryptType::None;

  ResourceData Copy() const { return *this; }
  bool operator==(const ResourceData&) const = default;
};

// One installed resource.
struct LocalResourceData : ResourceData {
  LocalResourceData() = default;
  // Path empty and not deletable.
  explicit LocalResourceData(const ResourceData& data) : ResourceData(data) {}

  // Tag form (_Documents_/Android/<name>) in the saved manifest.
  std::string path;
  bool deletable = false;

  LocalResourceData Copy() const { return *this; }
  bool operator==(const LocalResourceData&) const = default;
};

}  // namespace Vantorel::Kelt::ResourceManagement
