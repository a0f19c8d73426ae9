#pragma once
// Content bundles written with the bundle writer into a folder, listed in
// both manifests and loaded through the bundle manager, as the start-up's
// kept loads leave them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/AssetBundleWriter.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Texture.h"
#include "engine/render/TextureLoader.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/LocalAssetBundleManifest.h"
#include "resources/manifest/LocalResourceManifest.h"

namespace UiTest {

inline std::string Png(int w, int h) {
  engine::Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, {static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20), 9, 255});
  auto bytes = engine::TextureLoader::EncodePng(t);
  return std::string(bytes.begin(), bytes.end());
}

// An atlas of 4x4 sprites named in the list, side by side on one texture.
inline void AddAtlas(engine::AssetBundleWriter& w, const std::string& atlas, const std::vector<std::string>& sprites) {
  std::string list;
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (i) list += ",";
    list += R"({"name":")" + sprites[i] + R"(","rect":[)" + std::to_string(4 * i) + ",0,4,4]}";
  }
  w.Add(atlas + "_texture", "Texture2D", "", Png(static_cast<int>(4 * sprites.size()), 4));
  w.Add(atlas, "SpriteAtlas", "", R"({"texture":")" + atlas + R"(_texture","sprites":[)" + list + "]}");
}

class LoadedBundles {
 public:
  explicit LoadedBundles(std::filesystem::path folder) : folder_(std::move(folder)) {
    Vantorel::Kelt::ResourceManagement::AssetBundleManager::ResetState();
  }
  ~LoadedBundles() { Vantorel::Kelt::ResourceManagement::AssetBundleManager::ResetState(); }

  // Writes the bundle and lists it; Load makes the listed ones known.
  void Write(engine::AssetBundleWriter& writer, const std::string& name) {
    namespace RM = Vantorel::Kelt::ResourceManagement;
    const std::filesystem::path file = folder_ / name;
    const std::string bytes = writer.Build();
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    RM::LocalResourceData entry;
    entry.path = file.string();
    entry.size = std::filesystem::file_size(file);
    resources_->Set(name, entry);
    bundles_->assetBundles.Set(name, {name, {}});
  }

  // Hands the manifests over and loads the bundle, stepping frames until it is in.
  void Load(engine::Engine& engine, const std::string& name) {
    namespace RM = Vantorel::Kelt::ResourceManagement;
    auto keep = std::make_pair(resources_, bundles_);
    RM::AssetBundleManager::Initialize(std::shared_ptr<const RM::LocalAssetBundleManifest>(
        new RM::LocalAssetBundleManifest(*resources_, *bundles_),
        [keep](const RM::LocalAssetBundleManifest* view) { delete view; }));
    RM::AssetBundleManager::LoadAssetBundle(name);
    for (int i = 0; i < 500 && !RM::AssetBundleManager::GetLoadedAssetBundle(name); ++i) {
      engine.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(RM::AssetBundleManager::GetLoadedAssetBundle(name), nullptr) << name << " did not load";
  }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<Vantorel::Kelt::ResourceManagement::LocalResourceManifest> resources_ =
      std::make_shared<Vantorel::Kelt::ResourceManagement::LocalResourceManifest>();
  std::shared_ptr<Vantorel::Kelt::ResourceManagement::AssetBundleManifest> bundles_ =
      std::make_shared<Vantorel::Kelt::ResourceManagement::AssetBundleManifest>();
};

}  // namespace UiTest
