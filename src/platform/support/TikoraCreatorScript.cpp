/*
 * Makes a support page from a template when the button on the same object is clicked, hands it the
 * form's values and shows it. The values must be in place before showTikora, which starts the
 * loading that later builds the service's address from them.
 */
#include "platform/support/TikoraCreatorScript.h"

#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/ui/controls/Button.h"

namespace Lanternfall::Platform {

void TikoraCreatorScript::Start() {
  if (auto* button = GetComponent<engine::Button>()) button->onClick().AddListener([this] { CreateTikora(); });
}

TikoraManager* TikoraCreatorScript::CreateTikora() {
  // The template itself must carry a TikoraManager, since the one fetched from its copy below is
  // used without a check.
  if (!tikoraTemplate || !tikoraTemplate->GetComponent<TikoraManager>()) {
    engine::Log::Error("The support page test has no page template");
    return nullptr;
  }
  engine::Transform* under = parent ? parent.Get() : transform()->parent();
  engine::GameObject* page = engine::Object::Instantiate(tikoraTemplate.Get(), under, false);
  auto* manager = page->GetComponent<TikoraManager>();
  if (form) {
    manager->setEnvironment(form->environment);
    manager->setTikoraUID(form->TikoraUID());
    manager->setCountry(form->country);
    manager->setLanguage(form->language);
    manager->setPayer(form->payer);
    manager->setInGamePlayerID(form->inGamePlayerID);
    manager->setMisc(form->misc);
    manager->setVersion(form->version);
    manager->setUseNavBar(form->useNavBar);
  }
  // Closing an autonomous page destroys its whole object, so repeated clicks leave no closed pages
  // behind.
  manager->setAutonomous(true);
  manager->init(0, 0, 0, 0);
  manager->showTikora();
  return manager;
}

}  // namespace Lanternfall::Platform
