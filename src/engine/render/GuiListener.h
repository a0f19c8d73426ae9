#pragma once

namespace engine {

// A component that draws in the immediate-mode GUI pass, after every camera:
// it implements OnGUI and calls GUI::DrawTexture there.
class GuiListener {
 public:
  virtual ~GuiListener() = default;
  virtual void OnGUI() = 0;
};

}  // namespace engine
