#include "ui/screens/ScreenResources.h"

#include "engine/core/Object.h"
#include "stage/services/BuiltinTemplates.h"

namespace Lanternfall::UI {

engine::GameObject* ScreenResources::InstantiateHidden(const std::string& name) {
  engine::GameObject* original = Framework::BuiltinTemplates::Get(name);
  if (!original) return nullptr;
  engine::GameObject* copy = engine::Object::Instantiate(original);
  copy->SetName(name);
  // The template waits inactive; its copy wakes now, so a view that hides
  // itself when it wakes does so before anyone shows it.
  copy->SetActive(true);
  copy->SetActive(false);
  return copy;
}

}  // namespace Lanternfall::UI
