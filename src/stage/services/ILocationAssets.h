#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace Framework {

class BackgroundData;

// The active location as the story asset loader holds it. The loader lies
// above the stage and installs itself in StageAssets.
class ILocationAssets {
 public:
  virtual ~ILocationAssets() = default;
  // None before a location is loaded.
  virtual std::shared_ptr<const BackgroundData> activeBgData() const = 0;
  virtual std::shared_ptr<engine::Sprite> activeBgSprite() const = 0;
  // The object templates, aligned by index with the data's bgosAsset; entries
  // may be empty. None when the location has no list.
  virtual const std::vector<engine::Handle<engine::GameObject>>* activeBgObjects() const = 0;
};

}  // namespace Framework
