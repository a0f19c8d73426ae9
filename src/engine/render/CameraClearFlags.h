#pragma once

namespace engine {

// What a camera does with its target before it draws.
enum class CameraClearFlags { SolidColor, Nothing };

}  // namespace engine
