/*
 * Clears the local save before loading the main scene, so the scene starts without the old save.
 */
#include "ui/screens/UISettingsView.h"

#include "engine/core/SceneManager.h"
#include "game/save/ResetSave.h"

namespace Lanternfall::UI {

void UISettingsView::ResetSave() {
  LnF::Game::ResetSave::ClearSave();
  engine::SceneManager::LoadScene(mainScene, engine::LoadSceneMode::Single);
}

}  // namespace Lanternfall::UI
