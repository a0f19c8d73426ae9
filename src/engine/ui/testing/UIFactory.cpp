/*
 * Each control is built from the same small steps: CreateRect makes a game object with a
 * rectangle, CreateImage and CreateLabel add one graphic to such a rectangle, and the control
 * builders nest these and add the control component. A part is created under its parent first,
 * then gets its anchors, and the control is told last which parts it drives. Where anchors are
 * spread apart, the size delta is added to the span between them, so zero means an exact fit and a
 * negative value an inset.
 */
#include "engine/ui/testing/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Label.h"

namespace engine {

GameObject* UIFactory::CreateEventSystem(const std::string& name) {
  GameObject* object = GameObject::Create(name);
  object->AddComponent<EventSystem>();
  object->AddComponent<StandaloneInputModule>();
  return object;
}

// The canvas is updated last, once its sorting order is set and the raycaster is attached, so the
// caller gets one that has already been through an update.
Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* object = GameObject::Create(name);
  object->AddComponent<RectTransform>();
  Canvas* canvas = object->AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  object->AddComponent<GraphicRaycaster>();
  canvas->UpdateCanvas();
  return canvas;
}

// A null parent is allowed and leaves the new object without one. The size is written as a size
// delta, so it is the real size only while the anchors coincide; callers that spread the anchors
// afterwards must set the delta again.
RectTransform* UIFactory::CreateRect(const std::string& name, Transform* parent, Vector2 size) {
  GameObject* object = GameObject::Create(name);
  auto* rt = object->AddComponent<RectTransform>();
  if (parent) rt->SetParent(parent, false);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition({0, 0});
  return rt;
}

// With the anchors on the parent's opposite corners and no delta, the rectangle follows its parent
// when that is resized.
RectTransform* UIFactory::CreateStretched(const std::string& name, Transform* parent) {
  RectTransform* rt = CreateRect(name, parent, {0, 0});
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return rt;
}

Image* UIFactory::CreateImage(const std::string& name, Transform* parent, Vector2 size, Color color) {
  RectTransform* rt = CreateRect(name, parent, size);
  Image* image = rt->gameObject()->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Label* UIFactory::CreateLabel(const std::string& name, Transform* parent, const std::string& text, Vector2 size) {
  RectTransform* rt = CreateRect(name, parent, size);
  Label* label = rt->gameObject()->AddComponent<Label>();
  label->SetText(text);
  return label;
}

// The button component sits on the background's own object, so the image is both the area that
// takes taps and the graphic the button tints or swaps as its target.
Button* UIFactory::CreateButton(const std::string& name, Transform* parent, const std::string& text, Vector2 size) {
  Image* background = CreateImage(name, parent, size);
  Button* button = background->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(background);
  Label* label = CreateLabel("Text", background->transform(), text, size);
  // The label was created with the button's full size as its delta. Once the anchors are spread,
  // that delta would be added to the button's size (160 wide would become 320), so it is set to
  // zero.
  label->rectTransform()->SetAnchors({0, 0}, {1, 1});
  label->rectTransform()->SetSizeDelta({0, 0});
  label->SetAlignment(TextAnchor::MiddleCenter);
  // The label covers the whole button, so it is left out of raycasts and taps land on the
  // background beneath it.
  label->SetRaycastTarget(false);
  return button;
}

Toggle* UIFactory::CreateToggle(const std::string& name, Transform* parent, const std::string& text, Vector2 size) {
  RectTransform* root = CreateRect(name, parent, size);
  Toggle* toggle = root->gameObject()->AddComponent<Toggle>();
  // The box is a square as high as the row, fixed to the middle of the left edge. With the default
  // 160 by 20 it is 20 by 20 and its centre is moved 10 to the right, so it spans 0 to 20.
  Image* background = CreateImage("Background", root, {size.y, size.y});
  background->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  background->rectTransform()->SetAnchoredPosition({size.y * 0.5f, 0});
  // The mark is 70 percent of the box, 14 by 14 in a 20 high row, and centred in it.
  Image* check = CreateImage("Checkmark", background->transform(), {size.y * 0.7f, size.y * 0.7f}, {0.2f, 0.2f, 0.2f, 1});
  check->SetRaycastTarget(false);
  Label* label = CreateLabel("Label", root, text, size);
  label->rectTransform()->SetAnchors({0, 0}, {1, 1});
  // The label fills what the box leaves, with a gap of 4. At 160 by 20 the delta of -24 makes it
  // 136 wide, and the shift of 12 moves its centre from 80 to 92, so it spans 24 to 160.
  label->rectTransform()->SetSizeDelta({-size.y - 4, 0});
  label->rectTransform()->SetAnchoredPosition({(size.y + 4) * 0.5f, 0});
  label->SetAlignment(TextAnchor::MiddleLeft);
  // The label takes taps too, so the whole row works the toggle.
  toggle->SetTargetGraphic(background);
  toggle->SetGraphic(check);
  return toggle;
}

Slider* UIFactory::CreateSlider(const std::string& name, Transform* parent, Vector2 size) {
  RectTransform* root = CreateRect(name, parent, size);
  Slider* slider = root->gameObject()->AddComponent<Slider>();
  Image* background = CreateImage("Background", root, size, {0.8f, 0.8f, 0.8f, 1});
  background->rectTransform()->SetAnchors({0, 0}, {1, 1});
  background->rectTransform()->SetSizeDelta({0, 0});
  RectTransform* fillArea = CreateStretched("Fill Area", root);
  Image* fill = CreateImage("Fill", fillArea, {0, 0}, {0.3f, 0.6f, 1, 1});
  // Both anchors lie on the left edge and span the full height, so the fill starts with no width
  // and is as high as its area.
  fill->rectTransform()->SetAnchors({0, 0}, {0, 1});
  fill->rectTransform()->SetSizeDelta({0, 0});
  fill->SetRaycastTarget(false);
  RectTransform* handleArea = CreateStretched("Handle Slide Area", root);
  Image* handle = CreateImage("Handle", handleArea, {size.y, 0});
  // The handle stretches vertically and is as wide as the slider is high, which makes it square.
  handle->rectTransform()->SetAnchors({0, 0}, {0, 1});
  handle->rectTransform()->SetSizeDelta({size.y, 0});
  slider->SetTargetGraphic(handle);
  slider->SetFillRect(fill->rectTransform());
  slider->SetHandleRect(handle->rectTransform());
  return slider;
}

InputField* UIFactory::CreateInputField(const std::string& name, Transform* parent, const std::string& placeholder,
                                        Vector2 size) {
  Image* background = CreateImage(name, parent, size);
  InputField* field = background->gameObject()->AddComponent<InputField>();
  field->SetTargetGraphic(background);
  Label* hint = CreateLabel("Placeholder", background->transform(), placeholder, size);
  hint->rectTransform()->SetAnchors({0, 0}, {1, 1});
  // A delta of -10 on a centred, stretched rectangle leaves 5 free on each side. Both labels use
  // the same inset, so typed text starts where the hint did.
  hint->rectTransform()->SetSizeDelta({-10, 0});
  hint->SetAlignment(TextAnchor::MiddleLeft);
  hint->SetFontStyle(FontStyle::Italic);
  hint->SetRaycastTarget(false);
  Label* text = CreateLabel("Text", background->transform(), "", size);
  text->rectTransform()->SetAnchors({0, 0}, {1, 1});
  text->rectTransform()->SetSizeDelta({-10, 0});
  text->SetAlignment(TextAnchor::MiddleLeft);
  text->SetRaycastTarget(false);
  field->SetTextComponent(text);
  field->SetPlaceholder(hint);
  return field;
}

}  // namespace engine
