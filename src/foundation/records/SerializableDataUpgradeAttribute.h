#pragma once
// Upgrade functions bring a record read at an older class version up to date.
// C++ has no attributes on functions, so a declaration names the from-version
// next to the function (ClassDeclaration::Upgrade); this class carries it.
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// (from-version, the record just read); may replace the record.
using SerializableDataUpgradeDelegate = std::function<void(int32_t, std::shared_ptr<SerializableDataBase>&)>;

class SerializableDataUpgradeAttribute {
 public:
  explicit SerializableDataUpgradeAttribute(int32_t fromVersion) : m_FromVersion(fromVersion) {}
  int32_t FromVersion() const { return m_FromVersion; }

 private:
  int32_t m_FromVersion;
};

}  // namespace Kestrix::BaseGame
