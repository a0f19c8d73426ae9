#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class Label;
class RectTransform;
class Slider;
class Toggle;
class Transform;

// Builds the standard UI elements from code (for screens made in code and for
// screen tests): each is a rectangle of the given size centred in its parent,
// with the parts named as a screen's template names them.
class UIFactory {
 public:
  // An event system with the standard input module.
  static GameObject* CreateEventSystem(const std::string& name = "EventSystem");
  // A root overlay canvas that takes taps.
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
  static RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 size = {100, 100});
  // A rectangle that fills its parent.
  static RectTransform* CreateStretched(const std::string& name, Transform* parent);
  static Image* CreateImage(const std::string& name, Transform* parent, Vector2 size,
                            Color color = {1, 1, 1, 1});
  static Label* CreateLabel(const std::string& name, Transform* parent, const std::string& text,
                            Vector2 size = {160, 30});
  // A button: an image with a child label "Text".
  static Button* CreateButton(const std::string& name, Transform* parent, const std::string& text,
                              Vector2 size = {160, 30});
  // A toggle: "Background" with "Checkmark" inside, and a "Label".
  static Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& text,
                              Vector2 size = {160, 20});
  // A slider: "Background", "Fill Area"/"Fill" and "Handle Slide Area"/"Handle".
  static Slider* CreateSlider(const std::string& name, Transform* parent, Vector2 size = {160, 20});
  // A field: an image with "Placeholder" and "Text" labels.
  static InputField* CreateInputField(const std::string& name, Transform* parent,
                                      const std::string& placeholder = "Enter text...",
                                      Vector2 size = {160, 30});
};

}  // namespace engine
