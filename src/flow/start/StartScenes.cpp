#include "flow/start/StartScenes.h"

#include "clientsdk/service/ClientService.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/testing/UIFactory.h"
#include "flow/hub/FlowManager.h"
#include "flow/start/GameStart.h"
#include "flow/title/GameOpening.h"
#include "flow/title/TitleTemplate.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/templates/ScreenTemplates.h"

namespace Lanternfall {

namespace {

void BuildStartScene() {
  engine::UIFactory::CreateEventSystem();
  engine::GameObject::Create("ClientService")->AddComponent<ClientService>();
  UI::DialogTemplates::BuildAlertView();
  UI::DialogTemplates::BuildConfirmView();
  UI::DialogTemplates::BuildEnergyAlertView();
  UI::DialogTemplates::BuildLoadingView();
  UI::DialogTemplates::BuildWaittingView();
  UI::DialogTemplates::BuildEndEpisodeView();
  UI::LogoPlayer* logo = UI::ScreenTemplates::BuildLogo();
  engine::GameObject* start = engine::GameObject::Create("GameStart");
  start->AddComponent<GameStart>()->logoPlayer = logo;
}

}  // namespace

void StartScenes::Register() {
  engine::SceneManager::Register(GameStart::StartScene, [](engine::Scene&) { BuildStartScene(); });
  engine::SceneManager::Register(FlowManager::GameOpeningScene, [](engine::Scene&) { TitleTemplate::Build(); });
  FlowManager::SetTitleReset([] {
    if (GameOpening* title = GameOpening::GetView()) title->Reset();
  });
}

}  // namespace Lanternfall
