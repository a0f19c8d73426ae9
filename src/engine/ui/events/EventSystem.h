#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/events/RaycastResult.h"

namespace engine {

class GameObject;
class StandaloneInputModule;

// Hands the frame's input to the UI: each frame (Update) the current event
// system's input module turns the touches into pointer events on the graphics
// the raycaster hits, and typed text into the selected field. The first enabled
// event system is the current one.
//
// The input switch belongs to it: requests set the wanted state, the last one
// of a frame wins, and the end of the frame applies it. Switching off disables
// the input module, which drops every pointer's press and drag (no up, click or
// end of drag follows; the pointers leave what they were over), and clears the
// selection; switching on enables it again. Because the state lives here, a
// scene load that replaces the event system never leaves input off.
class EventSystem : public UIBehaviour {
 public:
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object and selects the new one (null for none).
  void SetSelectedGameObject(GameObject* object);
  bool alreadySelecting() const { return alreadySelecting_; }

  // Movement in pixels from the press beyond which a press becomes a drag
  // and is no longer a click.
  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }

  // Hits under a screen point, front first, over canvases placed anew.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

  bool inputEnabled() const { return inputOn_; }
  bool requestedInput() const { return requested_; }
  void RequestInput(bool on) { requested_ = on; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ApplyInputRequest();
  StandaloneInputModule* module() const;

  Handle<GameObject> selected_;
  Handle<StandaloneInputModule> switchedOff_;
  bool alreadySelecting_ = false;
  int pixelDragThreshold_ = 10;
  bool inputOn_ = true;
  bool requested_ = true;
  uint64_t endOfFrameToken_ = 0;
};

}  // namespace engine
