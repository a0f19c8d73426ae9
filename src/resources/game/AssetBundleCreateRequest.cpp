/*
 * Starts the engine's asynchronous load of one bundle in the way its protection kind asks for, and
 * turns a refusal or an exception into a request that is already finished. Each supported kind
 * returns from inside the switch, so the lines after it run only for a refused kind or a caught
 * exception. Both end with failed set, which IsDone and Error look at before the engine's own
 * request.
 */
#include "resources/game/AssetBundleCreateRequest.h"

#include <exception>
#include <vector>

#include "engine/device/Log.h"
#include "engine/io/FileStream.h"
#include "resources/paths/Utility.h"
#include "resources/scramble/XORStream.h"

namespace Vantorel::Kelt::ResourceManagement {

void AssetBundleCreateRequest::Process() {
  try {
    switch (encryptType) {
      case EncryptType::None:
        request = engine::AssetBundle::LoadFromFileAsync(path);
        return;
      case EncryptType::XOR: {
        // The XOR stream owns the file stream and closes it with itself.
        auto stream = std::make_unique<XORStream>(std::vector<uint8_t>(XORKey::key.begin(), XORKey::key.end()),
                                                  std::make_unique<engine::FileStream>(path));
        request = engine::AssetBundle::LoadFromStreamAsync(*stream);
        // Moving the unique_ptr does not move the stream itself, so the reference given to the
        // engine just above stays good.
        Streams.push_back(std::move(stream));
        return;
      }
      case EncryptType::OFFSET:
        engine::Log::Info("LocalAssetBundleCreateRequest:" + assetBundleName);
        request = engine::AssetBundle::LoadFromFileAsync(path, static_cast<uint64_t>(Utility::GetOffsetString0(assetBundleName)));
        return;
      case EncryptType::XXTEA:
        break;
    }
    engine::Log::Error("!!!!!!!!!!!!!!!!!!!!!!error!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    failure = "bundle \"" + assetBundleName + "\" has a refused protection kind (" +
              std::to_string(static_cast<int>(encryptType)) + ")";
  } catch (const std::exception& e) {
    failure = "bundle \"" + assetBundleName + "\" cannot be opened: " + e.what();
    engine::Log::Error(failure);
  }
  Streams.clear();
  failed = true;
}

std::string AssetBundleCreateRequest::Error() const {
  if (failed) return failure;
  return request && request->isDone() ? request->error() : std::string();
}

}  // namespace Vantorel::Kelt::ResourceManagement
