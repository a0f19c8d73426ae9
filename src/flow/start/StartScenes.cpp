/*
 * Registers how the start scene and the title are built, and how a showing title is reset. Nothing
 * is built at registration: the scene manager runs the stored builders when a scene loads. The
 * start builder first asks for the instances of the services it shares with other scenes and
 * creates just the missing ones, then builds the dialogs, and comes to the logo and the GameStart
 * component last.
 */
#include "flow/start/StartScenes.h"

#include "clientsdk/service/ClientService.h"
#include "clientsdk/startup/PendrixClient.h"
#include "clientsdk/startup/RedirectClient.h"
#include "clientsdk/transport/HttpClient.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/testing/UIFactory.h"
#include "flow/hub/FlowManager.h"
#include "flow/start/GameStart.h"
#include "flow/title/GameOpening.h"
#include "flow/title/TitleTemplate.h"
#include "platform/analytics/AppsFlyerManager.h"
#include "platform/purchase/TessaroHelper.h"
#include "platform/social/DeepLinkManager.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/templates/ScreenTemplates.h"

namespace Lanternfall {

namespace {

// A component that already exists is left as it is, with the client it was created with; the http
// passed here then goes unused.
template <class T>
void EnsureSdkComponent(const char* name, const std::shared_ptr<engine::net::IHttpClient>& http) {
  if (!T::Instance()) engine::GameObject::Create(name)->AddComponent<T>(http);
}

void BuildStartScene(const std::shared_ptr<engine::net::IHttpClient>& http) {
  engine::UIFactory::CreateEventSystem();
  if (!ClientService::instance()) engine::GameObject::Create("ClientService")->AddComponent<ClientService>();
  if (http) {
    EnsureSdkComponent<Kestrix::ClientSDK::HttpClient>("HttpClient", http);
    EnsureSdkComponent<Kestrix::ClientSDK::RedirectClient>("RedirectClient", http);
    EnsureSdkComponent<Kestrix::ClientSDK::PendrixClient>("PendrixClient", http);
    // The receipt-validation service's product list and receipts go over the game's transport too.
    Platform::TessaroHelper::SetHttpClient(http);
  }
  if (!Platform::DeepLinkManager::instance())
    engine::GameObject::Create("DeepLinkManager")->AddComponent<Platform::DeepLinkManager>();
  UI::DialogTemplates::BuildAlertView();
  UI::DialogTemplates::BuildConfirmView();
  UI::DialogTemplates::BuildEnergyAlertView();
  UI::DialogTemplates::BuildLoadingView();
  UI::DialogTemplates::BuildWaittingView();
  UI::DialogTemplates::BuildEndEpisodeView();
  // No attribution service here: no developer key to set.
  engine::GameObject::Create("AppsFlyerManager")->AddComponent<Platform::AppsFlyerManager>();
  // The logo is built before the component that waits for it: with an empty handle GameStart would
  // skip the logo wait.
  UI::LogoPlayer* logo = UI::ScreenTemplates::BuildLogo();
  engine::GameObject* start = engine::GameObject::Create("GameStart");
  start->AddComponent<GameStart>()->logoPlayer = logo;
}

}  // namespace

void StartScenes::Register(std::shared_ptr<engine::net::IHttpClient> http) {
  // The lambda keeps its own shared pointer, so the client lives at least as long as this
  // registration.
  engine::SceneManager::Register(GameStart::StartScene, [http](engine::Scene&) { BuildStartScene(http); });
  engine::SceneManager::Register(FlowManager::GameOpeningScene, [](engine::Scene&) { TitleTemplate::Build(); });
  FlowManager::SetTitleReset([] {
    // With no title on screen there is nothing to reset, and the call does nothing.
    if (GameOpening* title = GameOpening::GetView()) title->Reset();
  });
}

}  // namespace Lanternfall
