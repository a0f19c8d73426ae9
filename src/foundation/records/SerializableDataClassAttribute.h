#pragma once
// Class descriptor of a record class: the wire class name and the layout version.
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

class SerializableDataClassAttribute {
 public:
  // A none or empty name stands for the class's short name.
  explicit SerializableDataClassAttribute(Nullable<std::string> className = std::nullopt);
  virtual ~SerializableDataClassAttribute() = default;

  // Whether a derived class without a descriptor of its own takes this one.
  virtual bool Inherited() const { return false; }

  const Nullable<std::string>& ClassName() const { return m_ClassName; }
  void SetClassName(Nullable<std::string> name) { m_ClassName = std::move(name); }

  int32_t NowVersion() const { return m_NowVersion; }
  // Versions start at 1; anything lower is stored as 1.
  void SetNowVersion(int32_t version);

 private:
  Nullable<std::string> m_ClassName;
  int32_t m_NowVersion = 1;
};

}  // namespace Kestrix::BaseGame
