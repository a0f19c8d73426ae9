#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/routine/Routine.h"

namespace Lanternfall::UI {

class SpriteAtlasAssetBundleInfo;

// Answers the engine's requests for late-bound sprite atlases: the first
// request for a tag loads its atlas from the bundle the tag table names,
// through the loader the flow hub installs; the atlas is kept for the run and
// every request that waited for it is served in order. One instance, on an
// object of its own that survives scene loads.
class AtlasManager : public engine::Component {
 public:
  using AtlasCallback = std::function<void(std::shared_ptr<engine::SpriteAtlas>)>;
  // (assetBundleName, altasName, callback): a routine that obtains the atlas
  // and calls the callback with it.
  using AtlasLoader = std::function<engine::Routine(std::string, std::string, AtlasCallback)>;

  AtlasManager() = default;
  AtlasManager(const AtlasManager&) = delete;

  // The manager; made on a new object "AtlasLoader" when there is none.
  static AtlasManager* Instance();

  // Installs the loader and the tag table (none: an empty table) and, the
  // first time, takes over the engine's atlas requests. A later call replaces
  // both without registering again.
  void Initialize(std::shared_ptr<const SpriteAtlasAssetBundleInfo> info, AtlasLoader loader);
  // Calls back at once when the atlas is loaded, else when it arrives. A tag
  // the table lacks, or a load that never completes, leaves it waiting.
  void RequestAtlas(const std::string& tag, AtlasCallback callback);

  const AtlasLoader& loader() const { return m_loader; }
  const std::map<std::string, std::string>& spriteAtlasAssetBundleInfo() const { return m_bundleOfTag; }
  const std::map<std::string, std::shared_ptr<engine::SpriteAtlas>>& loadedSpriteAtlas() const {
    return m_loadedSpriteAtlas;
  }
  // The tags being loaded, with the requests waiting for each.
  const std::map<std::string, std::vector<AtlasCallback>>& waittingCallbacks() const { return m_waittingCallbacks; }
  bool isRegistered() const { return m_isRegistered; }

  static constexpr const char* MissingBundleError = "cannot find the assetBundle include this sprite altas ";

 protected:
  void OnDestroy() override;

 private:
  engine::Routine LoadAtlas(std::string tag);
  void OnAtlasLoaded(const std::string& tag, std::shared_ptr<engine::SpriteAtlas> atlas);

  AtlasLoader m_loader;
  std::map<std::string, std::string> m_bundleOfTag;
  std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> m_loadedSpriteAtlas;
  std::map<std::string, std::vector<AtlasCallback>> m_waittingCallbacks;
  bool m_isRegistered = false;
  engine::Event<const std::string&, AtlasCallback>::Token m_requestToken = 0;
};

}  // namespace Lanternfall::UI
