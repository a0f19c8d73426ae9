#pragma once
// Member descriptor: the member's JSON key, the class versions that have it and
// how an enumeration member is written.
#include <cstdint>
#include <string>

namespace Kestrix::BaseGame {

class SerializableDataFieldAttribute {
 public:
  enum class SerializeMethod : int32_t { Auto = 0, AsInt = 1, AsString = 2 };

  explicit SerializableDataFieldAttribute(std::string fieldName);
  virtual ~SerializableDataFieldAttribute() = default;

  const std::string& FieldName() const { return m_FieldName; }
  int32_t FromVersion() const { return m_FromVersion; }
  int32_t DeprecatedVersion() const { return m_DeprecatedVersion; }
  SerializeMethod EnumSerializeMethod() const { return m_EnumSerializeMethod; }

  // Setters return the descriptor so that a declaration can chain them.
  // Below 2 is stored as 1.
  SerializableDataFieldAttribute& SetFromVersion(int32_t version);
  // 0 means never deprecated; a negative value is stored as 0.
  SerializableDataFieldAttribute& SetDeprecatedVersion(int32_t version);
  SerializableDataFieldAttribute& SetEnumSerializeMethod(SerializeMethod method);

  // Whether records of the given class version have this member. Inline:
  // every member read or written asks.
  bool IsAvailalbe(int32_t classVersion) const {
    if (m_DeprecatedVersion != 0 && m_DeprecatedVersion < m_FromVersion) return false;
    if (classVersion < m_FromVersion) return false;
    return m_DeprecatedVersion == 0 || m_DeprecatedVersion > classVersion;
  }

 private:
  std::string m_FieldName;
  int32_t m_FromVersion = 1;
  int32_t m_DeprecatedVersion = 0;
  SerializeMethod m_EnumSerializeMethod = SerializeMethod::Auto;
};

}  // namespace Kestrix::BaseGame
