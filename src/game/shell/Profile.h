#pragma once
// Named files in "Profiles" of the persistent folder, read and written by a
// pluggable implementation.
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/IProfileImpl.h"

namespace Lanternfall {

class Profile {
 public:
  Profile();
  explicit Profile(std::shared_ptr<IProfileImpl> impl);

  // Creates the folder when it is missing.
  void Initialize();
  void SetImpl(std::shared_ptr<IProfileImpl> impl) { m_impl = std::move(impl); }

  // Empty when the file does not exist or the name is refused.
  std::any ReadProfile(const std::string& name);
  // Nothing stays nothing; throws std::bad_any_cast for a value of another type.
  template <class T>
  std::optional<T> ReadProfile(const std::string& name) {
    std::any value = ReadProfile(name);
    if (!value.has_value()) return std::nullopt;
    return std::any_cast<T>(value);
  }
  void WriteProfile(const std::string& name, const std::any& value);

  const std::string& SavePath() const { return m_savePath; }

 private:
  // Names come from analytics event names: one that could leave the folder is refused.
  static bool IsAllowedName(const std::string& name);

  std::string m_savePath;
  std::shared_ptr<IProfileImpl> m_impl;
};

}  // namespace Lanternfall
