#pragma once

namespace engine {
class GameObject;
}

namespace Framework {

// The built-in template "RenderCharacter", made by code until content
// templates exist: a camera that draws only "RenderTexture" with the
// RenderCharacter component, and below it a camera-space canvas on
// "Character" holding a full-screen raw image with an AlignCharacter.
// The stage registers it with BuiltinTemplates when the library loads.
engine::GameObject* BuildRenderCharacterTemplate();

}  // namespace Framework
