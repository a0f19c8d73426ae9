#pragma once
#include <filesystem>

#include "foundation/records/SerializableDataBase.h"

namespace Lanternfall::Platform {

// Where the receipt-validation service lives: deployment settings, read from
// "content/settings/TessaroSettings.json" of the built-in data. Each is the
// scheme and host (and port) the request paths are appended to.
class TessaroSettings : public Kestrix::BaseGame::SerializableDataBase {
 public:
  Kestrix::BaseGame::Nullable<std::string> productListHost;  // the product list in production
  Kestrix::BaseGame::Nullable<std::string> geoRoutedHost;    // receipts in production
  Kestrix::BaseGame::Nullable<std::string> developmentHost;  // both, with the development flag

  // The loaded settings; every host empty (with an error logged once) when
  // the file is missing or unreadable, so each request fails as a network error.
  static const TessaroSettings& Current();
  // Reads the file; throws std::runtime_error naming the file and the fault.
  static TessaroSettings LoadFromFile(const std::filesystem::path& path);
  static void SetCurrent(TessaroSettings settings);
  // Forgets the loaded settings; the next Current() reads the file again.
  static void Reset();
};

}  // namespace Lanternfall::Platform
