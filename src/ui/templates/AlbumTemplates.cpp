/*
 * Assembles the album screen and the secret-scene picture view as object trees, then joins their
 * buttons, labels and animators to the views through fields and persistent listeners. Both
 * builders are registered under their resource names during static initialisation, so other code
 * can ask for a template by name. The roots start inactive, which lets the fields be filled before
 * a view wakes. The album keeps its screen on a child object that is off separately, so its canvas
 * can be live while the screen is still closed.
 */
#include "ui/templates/AlbumTemplates.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "stage/services/BuiltinTemplates.h"
#include "ui/album/AlbumFancyScrollView.h"
#include "ui/album/AlbumFancyScrollViewCell.h"
#include "ui/album/AlbumLockSetTextValue.h"
#include "ui/album/ScrollPositionController.h"
#include "ui/album/UIAlbumView.h"
#include "ui/core/UIEventTrigger.h"
#include "ui/helpers/DisableAnimatorAtStateEnd.h"
#include "ui/helpers/LocalizedLabel.h"
#include "ui/secretscene/UISecretSceneImageView.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/templates/ScreenTemplates.h"

namespace Lanternfall::UI {

namespace {

using engine::Button;
using engine::GameObject;
using engine::Label;
using engine::RectTransform;
using engine::Transform;
using engine::UIFactory;
using engine::Vector2;

// Over the home screens, under the dialogs (100) that its share bonus opens.
constexpr int kAlbumSortingOrder = 60;
const engine::Color kBackdropColor{0.05f, 0.06f, 0.1f, 0.97f};
const engine::Color kFrameColor{0.85f, 0.8f, 0.68f, 1.0f};
// At 0.7 opacity the shade darkens a locked photo without covering it fully.
const engine::Color kLockColor{0.08f, 0.08f, 0.12f, 0.7f};
const engine::Color kButtonColor{0.3f, 0.42f, 0.6f, 1.0f};
const Vector2 kCellSize{300, 380};
const Vector2 kPhotoSize{256, 288};
// One photo apart in the carousel is a quarter of the cell's animation.
constexpr float kCellInterval = 0.25f;
// Distance of a photo's centre from the middle at either end of the clip. The strip is 1136 wide,
// 568 to a side, and a cell shrunk to 0.55 reaches 82.5 inwards, so its inner edge at 677.5 is
// already outside the strip.
constexpr float kCarouselHalfWidth = 760.0f;
constexpr const char* kOpenTrigger = "Open";

void Localized(Label* label, const char* id) { LocalizedLabel::Attach(label, Framework::LocalizableString(id)); }

// The true includes inactive children, since labels are looked up while the template is still
// switched off.
Label* ButtonLabel(Button* button) { return button->gameObject()->GetComponentInChildren<Label>(true); }

Button* PlacedButton(const std::string& name, Transform* parent, const std::string& text, Vector2 size, Vector2 at) {
  Button* button = UIFactory::CreateButton(name, parent, text, size);
  button->rectTransform()->SetAnchoredPosition(at);
  if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->SetColor(kButtonColor);
  return button;
}

// With the anchors on the parent's corners, the size delta is added to the parent's size. The 100
// by 100 given at creation must therefore go back to zero, or the image would overhang by 50 on
// each side.
RectTransform* Stretched(const std::string& name, Transform* parent, engine::Color color) {
  engine::Image* image = UIFactory::CreateImage(name, parent, {100, 100}, color);
  image->rectTransform()->SetAnchors({0, 0}, {1, 1});
  image->rectTransform()->SetSizeDelta({0, 0});
  return image->rectTransform();
}

// The photo's look along the carousel: from the left edge (0) through the
// middle (0.5, full size) to the right edge (1).
std::shared_ptr<engine::AnimatorController> CellController() {
  auto controller = std::make_shared<engine::AnimatorController>("AlbumCell");
  auto scroll = std::make_shared<engine::AnimationClip>(AlbumFancyScrollViewCell::kScrollState);
  // A length of one second makes the clip's time and the photo's place along the carousel the same
  // number.
  scroll->set_length(1.0f);
  // The photo in the middle is at 0.5 and so at x 0. Its neighbour, 0.25 further on, is at 0.75:
  // -760 + 0.75 * 1520 = 380, which leaves room between cells 300 wide.
  scroll->SetCurve("", engine::AnimatedProperty::AnchoredPositionX,
                   engine::AnimationCurve::Linear(0.0f, -kCarouselHalfWidth, 1.0f, kCarouselHalfWidth));
  engine::AnimationCurve scale({{0.0f, 0.55f}, {0.5f, 1.0f}, {1.0f, 0.55f}});
  scroll->SetCurve("", engine::AnimatedProperty::ScaleX, scale);
  scroll->SetCurve("", engine::AnimatedProperty::ScaleY, scale);
  controller->AddLayer("Base Layer").AddState(AlbumFancyScrollViewCell::kScrollState, scroll);
  return controller;
}

// Rests, and plays the opening once per "Open"; then it switches itself off.
std::shared_ptr<engine::AnimatorController> OpenController() {
  auto controller = std::make_shared<engine::AnimatorController>("UIAlbumView");
  controller->AddParameter(kOpenTrigger, engine::AnimatorControllerParameterType::Trigger);
  auto open = std::make_shared<engine::AnimationClip>("AlbumOpen");
  open->set_length(AlbumTemplates::kOpenSeconds);
  open->SetCurve("", engine::AnimatedProperty::ScaleX,
                 engine::AnimationCurve::EaseInOut(0, 0.92f, AlbumTemplates::kOpenSeconds, 1));
  open->SetCurve("", engine::AnimatedProperty::ScaleY,
                 engine::AnimationCurve::EaseInOut(0, 0.92f, AlbumTemplates::kOpenSeconds, 1));
  engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
  // It has no clip, so nothing touches the scale while the layer waits here for the trigger.
  layer.AddState("AlbumIdle");
  engine::AnimatorState& opening = layer.AddState("AlbumOpen", open);
  // This leaves the animator disabled after each run, so the screen's Open listeners have to
  // enable it again before they set the trigger.
  opening.AddStateMachineBehaviour<DisableAnimatorAtStateEnd>();
  // No transition leads from AlbumOpen back to AlbumIdle. Starting from any state lets the trigger
  // play the opening whichever of the two the layer is in.
  layer.AddAnyStateTransition("AlbumOpen")
      .conditions.push_back({engine::AnimatorConditionMode::If, kOpenTrigger, 0.0f});
  return controller;
}

AlbumLockSetTextValue* Lock(const std::string& name, Transform* parent, const char* id) {
  // Both lock captions get the same centre on the shade, so they would overlap if shown together.
  Label* label = ScreenTemplates::ScreenLabel(name, parent, "", {240, 90}, {0, 0}, 24);
  auto* lock = label->gameObject()->AddComponent<AlbumLockSetTextValue>();
  lock->label = label;
  lock->localizationID = Framework::LocalizableString(id);
  return lock;
}

GameObject* BuildCell(Transform* parent, UIAlbumView* view) {
  RectTransform* rect = UIFactory::CreateRect("CellTemplate", parent, kCellSize);
  GameObject* object = rect->gameObject();
  // Switched off before the cell component goes on: this object is the pattern for the carousel's
  // copies and should neither wake nor be seen itself.
  object->SetActive(false);
  auto* cell = object->AddComponent<AlbumFancyScrollViewCell>();

  // The extra 16 gives a border of 8 on each side of the photo, and being made first puts the
  // frame behind it. It spans y -122 to 182, clear of the name below, whose top edge is at -130.
  engine::Image* frame = UIFactory::CreateImage("Frame", rect, {kPhotoSize.x + 16, kPhotoSize.y + 16}, kFrameColor);
  frame->rectTransform()->SetAnchoredPosition({0, 30});
  frame->SetRaycastTarget(false);
  engine::Image* photo = UIFactory::CreateImage("Photo", rect, kPhotoSize);
  photo->rectTransform()->SetAnchoredPosition({0, 30});
  auto* tap = photo->gameObject()->AddComponent<Button>();
  // Clicks are wired in two stages: the photo's button calls the cell, and the cell's own click
  // event, bound below, calls the view. The button thus needs to know nothing of the album.
  tap->onClick().AddPersistentListener(cell, "OnClicked", &AlbumFancyScrollViewCell::OnClicked);
  Label* name = ScreenTemplates::ScreenLabel("Name", rect, "", {300, 40}, {0, -150}, 26);

  RectTransform* locked = UIFactory::CreateRect("Locked", rect, kPhotoSize);
  locked->SetAnchoredPosition({0, 30});
  // The shade is drawn over the photo and would otherwise take its taps, leaving a locked photo
  // without a response.
  Stretched("Shade", locked, kLockColor)->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
  cell->lockType = {engine::Handle<AlbumLock>(Lock("Invite", locked, "ALBUM_LOCK_INVITE")),
                    engine::Handle<AlbumLock>(Lock("Story", locked, "ALBUM_LOCK_STORY"))};
  // An empty rect with no children; it gives unlockGroup an object to switch, the counterpart of
  // the locked one.
  RectTransform* unlocked = UIFactory::CreateRect("Unlocked", rect, kPhotoSize);
  unlocked->SetAnchoredPosition({0, 30});

  auto* animator = object->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(CellController());
  cell->animator = animator;
  cell->lockGroup = {engine::Handle<GameObject>(locked->gameObject())};
  cell->unlockGroup = {engine::Handle<GameObject>(unlocked->gameObject())};
  cell->nameLabel = name;
  cell->photo = photo;
  cell->onCellClicked.AddPersistentListener(view, "ShowFullPhoto", &UIAlbumView::ShowFullPhoto);
  return object;
}

// Needs the view already made, because the cell template's click event is bound to it. The arrows
// are filled in later by the caller, which builds them after the strip so that they lie on top.
AlbumFancyScrollView* BuildCarousel(Transform* parent, UIAlbumView* view) {
  RectTransform* area = UIFactory::CreateRect("Carousel", parent, {1136, 420});
  area->SetAnchoredPosition({0, 10});
  // Drags anywhere on the strip move the photos.
  area->gameObject()->AddComponent<engine::EmptyGraphic>();
  auto* controller = area->gameObject()->AddComponent<ScrollPositionController>();
  controller->viewport = area;
  // A drag across half the strip moves one photo.
  controller->scrollSensitivity = 2.0f;
  RectTransform* cells = UIFactory::CreateRect("Cells", area, {1136, 420});
  auto* carousel = area->gameObject()->AddComponent<AlbumFancyScrollView>();
  carousel->scrollPositionController = controller;
  // Places run from 0 to 1 across the strip. With the current photo at 0.5 and steps of 0.25, the
  // others fall at 0, 0.25, 0.75 and 1, on the scale the cell's clip uses; a change to interval or
  // offset shifts where the clip is sampled.
  carousel->cellInterval = kCellInterval;
  carousel->cellOffset = 0.5f;
  carousel->cellContainer = cells;
  // The template hangs beside the container, not in it, so it is not mixed up with the cells
  // placed there.
  carousel->cellBase = BuildCell(area, view);
  return carousel;
}

// The value is never the point: initialising it runs the lambda once, as the program's statics are
// set up. The builders are passed as addresses, so no object tree has to be built that early.
const bool kRegistered = [] {
  Framework::BuiltinTemplates::Register(AlbumTemplates::kAlbumResourceName, &AlbumTemplates::BuildAlbumTemplate);
  Framework::BuiltinTemplates::Register(UISecretSceneImageView::kResourceName,
                                        &AlbumTemplates::BuildSecretSceneImageView);
  return true;
}();

}  // namespace

UIAlbumView* AlbumTemplates::BuildAlbumCanvas() {
  GameObject* root = BuildAlbumTemplate();
  root->SetName("UIAlbumCanvas");
  // Opening switches on just the view's own object, which would stay hidden under an inactive
  // root.
  root->SetActive(true);
  // The view's object is still off, so the search has to include inactive children.
  return root->GetComponentInChildren<UIAlbumView>(true);
}

GameObject* AlbumTemplates::BuildAlbumTemplate() {
  GameObject* root = ScreenTemplates::InactiveCanvas("UIAlbumCanvas (template)", kAlbumSortingOrder);

  RectTransform* rect = UIFactory::CreateStretched("UIAlbumView", root->transform());
  GameObject* object = rect->gameObject();
  // Off before the view is added, so turning the canvas on does not wake the screen; that waits
  // until it is opened.
  object->SetActive(false);
  // Added ahead of the carousel and buttons because their listeners take its pointer.
  auto* view = object->AddComponent<UIAlbumView>();
  Stretched("Background", rect, kBackdropColor);
  Localized(ScreenTemplates::ScreenLabel("Title", rect, "", {600, 60}, {0, 270}, 40), "ALBUM_TITLE");

  AlbumFancyScrollView* carousel = BuildCarousel(rect, view);
  // A bare rect made after the carousel: the two buttons lie over the ends of the strip, reaching
  // 555 of its 568, while the space between them leaves drags to the strip.
  RectTransform* arrows = UIFactory::CreateRect("Arrows", rect, {1136, 100});
  arrows->SetAnchoredPosition({0, 40});
  Button* left = PlacedButton("Left", arrows, "<", {70, 90}, {-520, 0});
  Button* right = PlacedButton("Right", arrows, ">", {70, 90}, {520, 0});
  left->onClick().AddPersistentListener(carousel, "ScrollToPrev", &AlbumFancyScrollView::ScrollToPrev);
  right->onClick().AddPersistentListener(carousel, "ScrollToNext", &AlbumFancyScrollView::ScrollToNext);
  carousel->arrowGroup = arrows->gameObject();
  carousel->leftArrow = left->gameObject();
  carousel->rightArrow = right->gameObject();

  Button* share = PlacedButton("ShareButton", rect, "", {240, 64}, {0, -258});
  share->onClick().AddPersistentListener(view, "ShareAlbum", &UIAlbumView::ShareAlbum);
  RectTransform* tip = UIFactory::CreateRect("BonusTip", rect, {300, 40});
  // The share button's right edge is at 120 and the tip's left edge at 280 - 150 = 130, so they
  // stand side by side.
  tip->SetAnchoredPosition({280, -258});
  Label* tipLabel = ScreenTemplates::ScreenLabel("Text", tip, "", {300, 40}, {0, 0}, 22);
  Button* close = PlacedButton("CloseButton", rect, "X", {64, 64}, {520, 270});
  // The cast makes the target's type agree with UIView::Close. The method is virtual, so an
  // override in the view would still be the one called.
  close->onClick().AddPersistentListener(static_cast<UIView*>(view), "Close", &UIView::Close);

  // Over everything while a photo plays full screen: a tap closes it.
  RectTransform* photoButton = UIFactory::CreateStretched("PhotoButton", rect);
  // The graphic draws nothing but gives the button an area that can be tapped.
  photoButton->gameObject()->AddComponent<engine::EmptyGraphic>();
  photoButton->gameObject()->AddComponent<Button>()->onClick().AddPersistentListener(view, "HideFullPhoto",
                                                                                     &UIAlbumView::HideFullPhoto);
  // Made last, it covers the whole screen and would swallow the taps meant for everything below.
  // It stays off, and the view receives the object so that it can switch it.
  photoButton->gameObject()->SetActive(false);

  auto* animator = object->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(OpenController());
  // Starts disabled so that nothing is animated until an opening enables it.
  animator->SetEnabled(false);
  UIEventTrigger* trigger = DialogTemplates::ShowHideTrigger(object);
  // Open needs three steps, added in the order they build on each other: ShowHideTrigger's entry
  // switches the object on, this one enables the animator, and the next sets the trigger that
  // plays the clip.
  trigger->AddEntry(UIEventTriggerType::Open)
      .AddPersistentListener(static_cast<engine::Component*>(animator), "SetEnabled", &engine::Component::SetEnabled,
                             true);
  // The cast picks the SetTrigger overload that takes a name. The argument is a constant, so it
  // outlives the listener.
  trigger->AddEntry(UIEventTriggerType::Open)
      .AddPersistentListener(animator, "SetTrigger",
                             static_cast<void (engine::Animator::*)(std::string_view)>(&engine::Animator::SetTrigger),
                             kOpenTrigger);
  auto* energy = object->AddComponent<UIEnergyAlertConfig>();
  energy->contentString = Framework::LocalizableString("ALBUM_SHARE_ENERGY");

  view->trigger = trigger;
  view->shareTitle = Framework::LocalizableString("ALBUM_SHARE_TITLE");
  view->shareContent = Framework::LocalizableString("ALBUM_SHARE_CONTENT");
  view->defaultShareId = kDefaultShareId;
  view->photoButton = photoButton->gameObject();
  view->shareButton = share->gameObject();
  // The button was built without text; the view gets its label together with both the share and
  // the invite wording.
  view->shareButtonLabel = ButtonLabel(share);
  view->shareStr = Framework::LocalizableString("ALBUM_SHARE");
  view->inviteStr = Framework::LocalizableString("ALBUM_INVITE");
  view->bonusTip = tip->gameObject();
  view->bonusTipLabel = tipLabel;
  view->bonusTipStr = Framework::LocalizableString("ALBUM_BONUS_TIP");
  view->energyAlert = energy;
  view->scrollView = carousel;
  return root;
}

// Here the view sits on the canvas root itself, not on a child as in the album. One SetActive on a
// copy therefore wakes the view and shows it, and the trigger's entries switch the whole canvas.
GameObject* AlbumTemplates::BuildSecretSceneImageView() {
  GameObject* root = ScreenTemplates::InactiveCanvas("UISecretSceneImageView (template)", kAlbumSortingOrder);
  Transform* canvas = root->transform();
  Stretched("Background", canvas, kBackdropColor);
  Localized(ScreenTemplates::ScreenLabel("Tip", canvas, "", {900, 80}, {0, 60}, 32), "SECRET_SCENE_SHARE_TIP");
  auto* view = root->AddComponent<UISecretSceneImageView>();
  Button* share = PlacedButton("ShareButton", canvas, "", {240, 64}, {0, -80});
  Localized(ButtonLabel(share), "ALBUM_SHARE");
  share->onClick().AddPersistentListener(view, "ShareSecretScene", &UISecretSceneImageView::ShareSecretScene);
  Button* close = PlacedButton("CloseButton", canvas, "X", {64, 64}, {520, 270});
  // The view's Close also runs the callback handed to Show, so this button is how the opener
  // learns that the player is done.
  close->onClick().AddPersistentListener(view, "Close", &UISecretSceneImageView::Close);
  view->trigger = DialogTemplates::ShowHideTrigger(root);
  view->shareTitle = Framework::LocalizableString("ALBUM_SHARE_TITLE");
  view->shareContent = Framework::LocalizableString("ALBUM_SHARE_CONTENT");
  return root;
}

}  // namespace Lanternfall::UI
