/*
 * Drives the resource facade through a full start-up and then loads one text asset as proof that
 * content arrives. Run adds the shipped zips as a source, then awaits Initialize, calls Verify and
 * awaits UpdateResource, each step building on the one before. The registration at the end binds
 * two JSON keys to the name fields that Run later reads.
 */
#include "resources/game/GameResourceTest.h"

#include <functional>

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/ComponentTypeRegistry.h"
#include "engine/assets/TextAsset.h"
#include "engine/device/Log.h"
#include "resources/game/GameResource.h"

namespace Lanternfall {

void GameResourceTest::Start() { StartRoutine(Run()); }

engine::Routine GameResourceTest::Run() {
  GameResource* resource = GameResource::Instance();
  resource->AddLocalUpdateSource(GameResource::AutomaticPriority);
  co_await resource->Initialize();
  resource->Verify();
  co_await resource->UpdateResource();
  // Copied because the load runs on the facade's object and may outlast this component; the
  // callback then holds its own strings.
  const std::string bundle = assetBundleName, asset = assetName;
  // A named callback: g++ 12 frees a capturing lambda made inside a co_await twice.
  std::function<void(std::shared_ptr<engine::TextAsset>)> logText = [bundle, asset](std::shared_ptr<engine::TextAsset> text) {
    // Null covers a missing asset, one of another type and a bundle that could not be opened. A
    // bundle no manifest lists fails the co_await below instead, so neither message is logged.
    if (text)
      engine::Log::Info(text->text());
    else
      engine::Log::Warning("No text asset " + asset + " in " + bundle);
  };
  co_await resource->LoadAsset<engine::TextAsset>(bundle, asset, std::move(logText));
}

void GameResourceTest::OnLoaded(engine::GameObject* prefab) {
  if (prefab) engine::Object::Instantiate(prefab);
  engine::Log::Info("OnLoaded");
}

namespace {

using engine::AssetDecodeContext;
using engine::AssetJson;
using engine::json::JsonValue;

// Exists for its side effect: the lambda registers the class during static initialisation.
const bool registered = [] {
  engine::ComponentTypeRegistry::Register<GameResourceTest>(
      "GameResourceTest",
      {{"assetBundleName",
        [](GameResourceTest& t, const JsonValue& v, const AssetDecodeContext& c) {
          t.assetBundleName = AssetJson::String(v, "GameResourceTest assetBundleName", c);
        }},
       {"assetName", [](GameResourceTest& t, const JsonValue& v, const AssetDecodeContext& c) {
          t.assetName = AssetJson::String(v, "GameResourceTest assetName", c);
        }}});
  return true;
}();

}  // namespace

}  // namespace Lanternfall
