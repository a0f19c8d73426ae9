#pragma once
#include <vector>
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/io/Stream.h"
#include "resources/scramble/EncryptType.h"

namespace Vantorel::Kelt::ResourceManagement {

// The manager's request to open one bundle file the way its manifest entry
// says: plain, through the XOR stream, or from its OFFSET filler on.
class AssetBundleCreateRequest {
 public:
  AssetBundleCreateRequest(std::string path, EncryptType encryptType, std::string assetBundleName)
      : path(std::move(path)), encryptType(encryptType), assetBundleName(std::move(assetBundleName)) {}

  // Starts the engine's load. A refused protection kind (XXTEA or any unknown
  // value) or a file that cannot be opened logs its error and leaves the
  // request done with no bundle, so whoever waits for it is not kept waiting.
  void Process();
  bool IsDone() const { return failed || (request && request->isDone()); }
  // Null while loading and when the bundle could not be opened.
  std::shared_ptr<engine::AssetBundle> GetAssetBundle() const {
    return request && request->isDone() ? request->assetBundle() : nullptr;
  }
  // Why the bundle could not be opened; empty otherwise.
  std::string Error() const;
  void Update() {}
  void Destroy() {}

  std::string path;
  EncryptType encryptType;
  std::string assetBundleName;
  // Null until started, and for a refused kind.
  std::shared_ptr<engine::AssetBundleCreateRequest> request;
  // What must stay open while the bundle is loaded, closed in this order (a
  // vector: the maps that hold it need a move that cannot throw).
  std::vector<std::unique_ptr<engine::Stream>> Streams;

 private:
  bool failed = false;
  std::string failure;
};

}  // namespace Vantorel::Kelt::ResourceManagement
