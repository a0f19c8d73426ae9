#pragma once
#include <string>

namespace engine {

// Text or raw bytes of a bundle entry (story documents, tables, animation packs).
class TextAsset {
 public:
  TextAsset(std::string name, std::string bytes) : m_name(std::move(name)), m_bytes(std::move(bytes)) {}
  const std::string& name() const { return m_name; }
  // The bytes as stored; as text they are UTF-8.
  const std::string& text() const { return m_bytes; }
  const std::string& bytes() const { return m_bytes; }

 private:
  std::string m_name;
  std::string m_bytes;
};

}  // namespace engine
