/*
 * Loads a secret scene's background and draws it with its objects, replacing those of the scene
 * shown before. Show only starts the routine; the picture changes once the load is done.
 */
#include "story/game/AlbumSecretScene.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/util/helpers/Extension.h"
#include "stage/services/StageLayers.h"
#include "story/services/StoryServices.h"

namespace Lanternfall {

void AlbumSecretScene::RemapReferences(const engine::CloneMap& map) { map.Remap(m_Sprite); }

void AlbumSecretScene::Show(const std::string& backgroundName) { StartRoutine(ShowRoutine(backgroundName)); }

// The name is taken by value because the coroutine outlives the call to Show, and a reference
// could dangle by the time it is used.
engine::Routine AlbumSecretScene::ShowRoutine(std::string backgroundName) {
  m_backgroundObjectDrawer->UnloadBgos();
  auto assets = Framework::StoryServices::Current().assets;
  if (!assets) co_return;
  co_await assets->LoadAlbumBackground(backgroundName);
  auto data = assets->albumBgData();
  if (m_Sprite) {
    m_Sprite->set_sprite(assets->albumBgSprite());
    if (data) m_Sprite->set_color(data->backgroundLight);
  }
  // Without a sprite the objects hang under this component's own object.
  engine::GameObject* parent = m_Sprite ? m_Sprite->gameObject() : gameObject();
  m_backgroundObjectDrawer->DrawBgos(parent, data.get(), assets->albumBgObjects());
  Framework::Utils::Extension::ExtSetLayerAll(transform(), Framework::StageLayers::Background());
}

}  // namespace Lanternfall
