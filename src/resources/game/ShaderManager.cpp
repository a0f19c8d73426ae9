/*
 * Fills a process-wide pool of shaders from one content bundle and answers look-ups from it before
 * asking the engine. Until Init has filled the pool, Find can only give what the engine knows.
 */
#include "resources/game/ShaderManager.h"

#include <functional>

#include "engine/render/ShaderVariantCollection.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameResource.h"

namespace Lanternfall {

namespace {
const char* const kShaderBundle = "shader";
}

Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<engine::Shader>>& ShaderManager::shaderPool() {
  // Built on the first call, so it does not depend on the order of static initialisation across
  // files.
  static Kestrix::BaseGame::OrderedMap<std::string, std::shared_ptr<engine::Shader>> pool;
  return pool;
}

engine::Routine ShaderManager::Init() {
  std::function<void(std::shared_ptr<engine::ShaderVariantCollection>)> warmUp =
      [](std::shared_ptr<engine::ShaderVariantCollection> variants) {
        if (variants) variants->WarmUp();
      };
  // Awaited first because this load waits for the install to finish, so the immediate load below
  // runs after it.
  co_await GameResource::Instance()->LoadAsset<engine::ShaderVariantCollection>(kShaderBundle, "ShaderVariants",
                                                                                std::move(warmUp));
  using Vantorel::Kelt::ResourceManagement::AssetBundleManager;
  for (const auto& shader : AssetBundleManager::LoadAllAssetsImmediately<engine::Shader>(kShaderBundle)) {
    if (shader) shaderPool().Add(shader->name(), shader);
  }
}

const engine::Shader* ShaderManager::Find(const std::string& name) {
  // The pointer carries no ownership: a pooled shader may go away once Reset drops the pool's
  // reference.
  if (const auto* pooled = shaderPool().Find(name)) return pooled->get();
  return engine::Shader::Find(name);
}

}  // namespace Lanternfall
