/*
 * Puts together the pause and menu overlays, the episode loading screen and the logo as object
 * trees. The builders share one order: start from an inactive root, add the children, add the
 * view, fill its fields and hook up the clicks. The overlays are then returned still inactive, to
 * serve as templates, while the loading screen and the logo are switched on as the last step. A
 * static initializer ties the overlays to their resource names and the loading screen to its scene
 * name; BuildLogo is left for direct calls.
 */
#include "ui/templates/ScreenTemplates.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "stage/services/BuiltinTemplates.h"
#include "ui/helpers/LocalizedLabel.h"
#include "ui/screens/EpisodeLoadingView.h"
#include "ui/screens/LogoPlayer.h"
#include "ui/screens/MenuView.h"
#include "ui/screens/PauseView.h"
#include "ui/screens/VideoPlayer.h"
#include "ui/toolkit/AdaptCanvasScaler.h"

namespace Lanternfall::UI {

namespace {

using engine::Button;
using engine::GameObject;
using engine::Label;
using engine::RectTransform;
using engine::Transform;
using engine::UIFactory;
using engine::Vector2;

// The pause overlay over the story's dialogue boxes; the menu over it.
constexpr int kPauseSortingOrder = 30;
constexpr int kMenuSortingOrder = 40;
// Highest of the three orders, so the loading canvas covers both the pause button and the menu.
constexpr int kLoadingSortingOrder = 50;
const engine::Color kPanelColor{0.15f, 0.15f, 0.2f, 0.95f};
const engine::Color kBackdropColor{0.05f, 0.06f, 0.1f, 1.0f};
const engine::Color kTextColor{0.92f, 0.9f, 0.82f, 1.0f};
constexpr float kMenuClipSeconds = 0.25f;

// The labels are created with empty text and get their wording from the string id through the
// attached LocalizedLabel.
void Localized(engine::Label* label, const char* id) { LocalizedLabel::Attach(label, Framework::LocalizableString(id)); }

// A button's text sits on a child label. The lookup includes inactive objects because the canvases
// are off while they are being built.
void Localized(Button* button, const char* id) {
  Localized(button->gameObject()->GetComponentInChildren<Label>(true), id);
}

Button* PlacedButton(const std::string& name, Transform* parent, const std::string& text, Vector2 size, Vector2 at) {
  Button* button = UIFactory::CreateButton(name, parent, text, size);
  button->rectTransform()->SetAnchoredPosition(at);
  return button;
}

// Shows on entry; "Hide" plays the second clip, after which the next opening
// starts from the first again.
std::shared_ptr<engine::AnimatorController> MenuController() {
  auto controller = std::make_shared<engine::AnimatorController>("MenuCanvas");
  controller->AddParameter(MenuView::kHideTrigger, engine::AnimatorControllerParameterType::Trigger);
  // The clips get a length and no curves here, so what they contribute is timing: 0.25 seconds for
  // showing and the same for hiding.
  auto show = std::make_shared<engine::AnimationClip>("MenuShow");
  show->set_length(kMenuClipSeconds);
  auto hide = std::make_shared<engine::AnimationClip>("MenuHide");
  hide->set_length(kMenuClipSeconds);
  engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
  // Added first, which makes it the state the layer enters on.
  layer.AddState("MenuShow", show);
  engine::AnimatorState& hidden = layer.AddState("MenuHide", hide);
  // This transition has no condition, so the exit time is what holds the animator in MenuHide
  // until the clip has run. Without it nothing would tie the return to MenuShow to the end of the
  // hiding.
  hidden.AddTransition("MenuShow").hasExitTime = true;
  // Starting from any state lets the trigger cut in while MenuShow is still playing, so a menu
  // closed within its first 0.25 seconds need not finish opening.
  layer.AddAnyStateTransition("MenuHide").conditions.push_back(
      {engine::AnimatorConditionMode::If, MenuView::kHideTrigger, 0.0f});
  return controller;
}

// The two overlay builders return their views while the registry takes a GameObject, hence the
// wrapping lambdas.
const bool kRegistered = [] {
  Framework::BuiltinTemplates::Register(PauseView::kResourceName, [] {
    return ScreenTemplates::BuildPauseCanvas()->gameObject();
  });
  Framework::BuiltinTemplates::Register(MenuView::kResourceName, [] {
    return ScreenTemplates::BuildMenuCanvas()->gameObject();
  });
  // The scene argument goes unused, because the builder creates its own root canvas.
  engine::SceneManager::Register("EpisodeLoadScreen", [](engine::Scene&) { ScreenTemplates::BuildEpisodeLoadScreen(); });
  return true;
}();

}  // namespace

// The canvas is switched off before the scaler is added, so the scaler too waits for activation. A
// caller that wants a live screen has to call SetActive(true) itself once its view's fields are
// set.
GameObject* ScreenTemplates::InactiveCanvas(const std::string& name, int sortingOrder) {
  engine::Canvas* canvas = UIFactory::CreateCanvas(name, sortingOrder);
  canvas->gameObject()->SetActive(false);
  AdaptCanvasScaler::AddTo(*canvas);
  return canvas->gameObject();
}

// Raycasts are turned off so that a tap on the text reaches what lies behind it. On the loading
// screen the labels lie on TapArea and would otherwise block parts of its button.
Label* ScreenTemplates::ScreenLabel(const std::string& name, Transform* parent, const std::string& text, Vector2 size,
                                    Vector2 at, int fontSize) {
  Label* label = UIFactory::CreateLabel(name, parent, text, size);
  label->rectTransform()->SetAnchoredPosition(at);
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(kTextColor);
  label->SetRaycastTarget(false);
  return label;
}

PauseView* ScreenTemplates::BuildPauseCanvas() {
  // The suffix keeps the template's object name distinct from the plain resource name.
  GameObject* root = InactiveCanvas(std::string(PauseView::kResourceName) + " (template)", kPauseSortingOrder);
  Button* menu = UIFactory::CreateButton("MenuButton", root->transform(), "", {140, 56});
  Localized(menu, "MENU_BUTTON");
  // Both anchors sit at the parent's upper right corner, so the position is an inset from there.
  // With a centred pivot, the 140 by 56 button at -90, -48 has its right edge at -20 and its top
  // edge at -20, an even margin of 20 at any screen size.
  menu->rectTransform()->SetAnchors({1, 1}, {1, 1});
  menu->rectTransform()->SetAnchoredPosition({-90, -48});
  auto* view = root->AddComponent<PauseView>();
  view->menuButton = menu;
  view->menuButtonMovePosition = {0, 140};
  menu->onClick().AddPersistentListener(view, "OnMenuButtonClicked", &PauseView::OnMenuButtonClicked);
  return view;
}

MenuView* ScreenTemplates::BuildMenuCanvas() {
  GameObject* root = InactiveCanvas(std::string(MenuView::kResourceName) + " (template)", kMenuSortingOrder);
  // Created before the panel, so it lies behind it and catches the taps that miss it. The
  // EmptyGraphic added next gives the button something for a tap to hit without an image.
  Button* blocker = UIFactory::CreateStretched("Blocker", root->transform())->gameObject()->AddComponent<Button>();
  blocker->gameObject()->AddComponent<engine::EmptyGraphic>();
  // The rows fit the 260 height evenly. With centred pivots the title covers y 60 to 110, the home
  // button -25 to 35 and the close button -110 to -50, which gives gaps of 25 and margins of 20. A
  // further row needs a taller panel.
  RectTransform* panel = UIFactory::CreateImage("Panel", root->transform(), {420, 260}, kPanelColor)->rectTransform();
  Localized(ScreenTemplates::ScreenLabel("Title", panel, "", {380, 50}, {0, 85}), "MENU_TITLE");
  Button* home = PlacedButton("HomeButton", panel, "", {300, 60}, {0, 5});
  Localized(home, "MENU_HOME");
  Button* close = PlacedButton("CloseButton", panel, "", {300, 60}, {0, -80});
  Localized(close, "MENU_CLOSE");
  // The animator sits on the panel and not on the root, so the blocker is outside what it
  // animates. The view gets a pointer to it because the two are on different objects.
  auto* animator = panel->gameObject()->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(MenuController());
  auto* view = root->AddComponent<MenuView>();
  view->animator = animator;
  home->onClick().AddPersistentListener(view, "OnHomeButtonClicked", &MenuView::OnHomeButtonClicked);
  close->onClick().AddPersistentListener(view, "OnClose", &MenuView::OnClose);
  blocker->onClick().AddPersistentListener(view, "OnClose", &MenuView::OnClose);
  return view;
}

// The backdrop doubles as the button, so a tap nearly anywhere on the screen counts. The title,
// numbers and progress parts are its children and draw over it.
EpisodeLoadingView* ScreenTemplates::BuildEpisodeLoadScreen() {
  GameObject* root = InactiveCanvas("EpisodeLoadingCanvas", kLoadingSortingOrder);
  engine::Image* backdrop = UIFactory::CreateImage("TapArea", root->transform(), {100, 100}, kBackdropColor);
  RectTransform* area = backdrop->rectTransform();
  // Once the anchors span the parent, the size delta is added to the parent's size. Zero therefore
  // means an exact fit, and the 100 by 100 given at creation no longer matters.
  area->SetAnchors({0, 0}, {1, 1});
  area->SetSizeDelta({0, 0});
  Button* tap = area->gameObject()->AddComponent<Button>();

  Label* title = ScreenTemplates::ScreenLabel("Title", area, "", {900, 70}, {0, 120}, 44);
  Label* season = ScreenTemplates::ScreenLabel("Season", area, "", {400, 40}, {0, 50});
  Label* episode = ScreenTemplates::ScreenLabel("Episode", area, "", {400, 40}, {0, 10});
  // An empty frame that moves its two parts together: Text at local y 25 ends up at -115 and
  // Slider at local y -20 ends up at -160, measured in TapArea.
  RectTransform* progress = UIFactory::CreateRect("Progress", area, {600, 100});
  progress->SetAnchoredPosition({0, -140});
  Label* text = ScreenTemplates::ScreenLabel("Text", progress, "", {600, 40}, {0, 25});
  engine::Slider* slider = UIFactory::CreateSlider("Slider", progress, {600, 20});
  slider->rectTransform()->SetAnchoredPosition({0, -20});
  // The bar displays progress and must not be draggable by the player.
  slider->SetInteractable(false);
  Label* completed = ScreenTemplates::ScreenLabel("Completed", area, "", {600, 40}, {0, -140});
  Localized(completed, "EPISODE_LOADING_TAP");

  auto* view = root->AddComponent<EpisodeLoadingView>();
  view->episodeTitle = title;
  view->seasonNumber = season;
  view->episodeNumber = episode;
  view->loadingText = text;
  view->loadingValue = slider;
  // The view receives the label's GameObject, so it can switch the whole line on and off.
  view->loadingCompletedShow = completed->gameObject();
  view->button = tap;
  view->loadingStr = Framework::LocalizableString("EPISODE_LOADING");
  view->downloadingStr = Framework::LocalizableString("EPISODE_DOWNLOADING");
  // These two stay plain strings, unlike the loading texts above, because the {0} slot leaves the
  // id incomplete until a number is filled in.
  view->episodeNumberStr = "EPISODE_NUMBER_{0}";
  view->seasonNumberStr = "SEASON_NUMBER_{0}";
  tap->onClick().AddPersistentListener(view, "OnLoadingClick", &EpisodeLoadingView::OnLoadingClick);
  // Has to stay last: the view wakes here, and a field or listener set further down would come too
  // late for it.
  root->SetActive(true);
  return view;
}

// Both branches end with an inactive holder and its RectTransform, so the rest of the method need
// not know whether the logo has a canvas of its own.
LogoPlayer* ScreenTemplates::BuildLogo(Transform* parent) {
  GameObject* holder = nullptr;
  RectTransform* logo = nullptr;
  if (parent) {
    logo = UIFactory::CreateStretched("Logo", parent);
    holder = logo->gameObject();
    holder->SetActive(false);
  } else {
    // Order 0 places a standalone logo beneath the overlays and the loading screen, whose orders
    // start at 30.
    holder = InactiveCanvas("Logo", 0);
    logo = holder->GetComponent<RectTransform>();
  }
  engine::Image* video = UIFactory::CreateImage("Video", logo, {100, 100}, kBackdropColor);
  video->rectTransform()->SetAnchors({0, 0}, {1, 1});
  video->rectTransform()->SetSizeDelta({0, 0});
  video->SetRaycastTarget(false);
  // A child of Video, so it moves and hides together with the clip.
  ScreenTemplates::ScreenLabel("Title", video->rectTransform(), "LANTERNFALL", {900, 100}, {0, 0}, 64);
  auto* player = video->gameObject()->AddComponent<VideoPlayer>();
  // Created after Video, so as the later sibling it draws over both the clip and the title.
  engine::Image* cover = UIFactory::CreateImage("Cover", logo, {100, 100}, {0, 0, 0, 1});
  cover->rectTransform()->SetAnchors({0, 0}, {1, 1});
  cover->rectTransform()->SetSizeDelta({0, 0});
  cover->SetRaycastTarget(false);
  auto* group = cover->gameObject()->AddComponent<engine::CanvasGroup>();
  // The image is opaque black, and the group's alpha of 0 is what makes it invisible at the start.
  // Raising that one value to 1 covers the logo completely.
  group->SetAlpha(0.0f);
  auto* logoPlayer = holder->AddComponent<LogoPlayer>();
  logoPlayer->videoPlayer = player;
  logoPlayer->canvasGroup = group;
  // Wakes the player with both references set. Under a parent that is itself inactive, the waking
  // waits until the parent is switched on.
  holder->SetActive(true);
  return logoPlayer;
}

}  // namespace Lanternfall::UI
