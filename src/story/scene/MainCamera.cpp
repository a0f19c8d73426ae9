/*
 * Switches the parallax on the main camera, or does nothing when there is no camera.
 */
#include "story/scene/MainCamera.h"

#include "stage/camera/Parallax.h"

namespace Framework {

void MainCamera::SetParallaxEnabled(bool enabled) {
  if (engine::Camera* camera = engine::Camera::main()) Parallax::SetEnabledOn(camera, enabled);
}

}  // namespace Framework
