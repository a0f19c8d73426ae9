#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "stage/background/BackgroundObjectDrawer.h"

namespace Lanternfall {

// The album's secret-scene picture: the scene's location drawn behind the
// album view, with its background objects.
class AlbumSecretScene : public engine::Component {
 public:
  AlbumSecretScene() : m_backgroundObjectDrawer(std::make_shared<Framework::BackgroundObjectDrawer>()) {}
  AlbumSecretScene(const AlbumSecretScene& other)
      : engine::Component(other),
        m_Sprite(other.m_Sprite),
        m_backgroundObjectDrawer(std::make_shared<Framework::BackgroundObjectDrawer>()) {}

  // Shows the location the secret scene plays on (its background data's name).
  void Show(const std::string& backgroundName);

  // Set when the album view is built.
  engine::Handle<engine::SpriteRenderer> m_Sprite;
  const Framework::BackgroundObjectDrawer& backgroundObjectDrawer() const { return *m_backgroundObjectDrawer; }

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine ShowRoutine(std::string backgroundName);

  std::shared_ptr<Framework::BackgroundObjectDrawer> m_backgroundObjectDrawer;
};

}  // namespace Lanternfall
