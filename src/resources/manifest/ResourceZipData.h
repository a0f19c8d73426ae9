#pragma once
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

// The zips that hold one resource; empty names none.
struct ResourceZipData {
  // A zip holding this resource alone.
  std::string singleZipName;
  // A zip holding it together with others.
  std::string groupZipName;

  bool operator==(const ResourceZipData&) const = default;
};

}  // namespace Vantorel::Kelt::ResourceManagement
