#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace Lanternfall {

// Runs the resource start-up on its own when it starts and logs the text of
// one text asset: a way to check a content build without the game's flow.
class GameResourceTest : public engine::Component {
 public:
  std::string assetBundleName;
  std::string assetName;

  // Instantiates the template and logs "OnLoaded".
  void OnLoaded(engine::GameObject* prefab);

 protected:
  void Start() override;

 private:
  engine::Routine Run();
};

}  // namespace Lanternfall
