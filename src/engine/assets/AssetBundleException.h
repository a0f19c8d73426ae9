#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Why a bundle or one of its assets was refused.
enum class AssetBundleError {
  Unreadable = 1,      // the file or stream could not be read
  NotABundle = 2,      // wrong magic or format version
  DamagedIndex = 3,    // an index field or range lies outside the bundle
  DamagedPayload = 4,  // an asset's bytes do not decode as its type
  UnknownType = 5,     // content names a type or field the registries do not hold
  Unloaded = 6,        // the bundle was unloaded
};

// A bundle or asset refused; the message names the bundle and the entry.
class AssetBundleException : public std::runtime_error {
 public:
  AssetBundleException(AssetBundleError code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  AssetBundleError code() const { return code_; }

 private:
  AssetBundleError code_;
};

}  // namespace engine
