#pragma once
#include <string>
#include <vector>

namespace Vantorel::Kelt::ResourceManagement {

// Files kept together under their names.
class IFilePackage {
 public:
  virtual ~IFilePackage() = default;
  // True and the file's bytes when the name is present; false and no bytes otherwise.
  virtual bool ReadFile(const std::string& name, std::string& bytes) const = 0;
  // A new list of all names.
  virtual std::vector<std::string> GetAllFiles() const = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
