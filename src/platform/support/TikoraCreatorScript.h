#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "platform/support/TikoraManager.h"
#include "platform/support/TikoraViewController.h"

namespace Lanternfall::Platform {

// The test scene's button: makes a support page from the template with the
// form's values, full screen under the button's canvas, gone when closed.
class TikoraCreatorScript : public engine::Component {
 public:
  // Answers the page made, or null without a template.
  TikoraManager* CreateTikora();

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(tikoraTemplate);
    map.Remap(form);
    map.Remap(parent);
  }

  engine::Handle<engine::GameObject> tikoraTemplate;
  engine::Handle<TikoraViewController> form;
  // Where the page goes; the button's own parent without one.
  engine::Handle<engine::Transform> parent;

 protected:
  void Start() override;
};

}  // namespace Lanternfall::Platform
