/*
 * Builds the title screen's object tree in code and connects it to a GameOpening view. The root
 * stays inactive while the canvas, tap area, labels and bar are created and the view's handles are
 * filled; activating it at the end lets the view wake with its references in place.
 */
#include "flow/title/TitleTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "flow/title/GameOpening.h"
#include "localization/manager/LocalizableString.h"
#include "ui/helpers/LocalizedLabel.h"
#include "ui/templates/ScreenTemplates.h"
#include "ui/toolkit/AdaptCanvasScaler.h"

namespace Lanternfall {

using engine::UIFactory;
using UI::ScreenTemplates;

GameOpening* TitleTemplate::Build() {
  UIFactory::CreateEventSystem();
  engine::Canvas* canvas = UIFactory::CreateCanvas("GameOpeningCanvas", 0);
  engine::GameObject* root = canvas->gameObject();
  // Awake uses the hint, loading and graphic handles, so it must not run when the component is
  // added further down.
  root->SetActive(false);
  UI::AdaptCanvasScaler::AddTo(*canvas);
  engine::Image* area = UIFactory::CreateImage("TapArea", canvas->transform(), {100, 100}, {0.06f, 0.08f, 0.14f, 1});
  // Anchors at opposite corners with no extra size stretch the area over the whole canvas,
  // replacing the 100 by 100 it was created with.
  area->rectTransform()->SetAnchors({0, 0}, {1, 1});
  area->rectTransform()->SetSizeDelta({0, 0});
  engine::Button* tap = area->gameObject()->AddComponent<engine::Button>();
  ScreenTemplates::ScreenLabel("Title", area->rectTransform(), "LANTERNFALL", {900, 110}, {0, 120}, 72);
  engine::Label* loading = ScreenTemplates::ScreenLabel("Loading", area->rectTransform(), "", {600, 40}, {0, -120}, 28);
  UI::LocalizedLabel::Attach(loading, Framework::LocalizableString("TITLE_LOADING"));
  engine::Slider* bar = UIFactory::CreateSlider("LoadingBar", area->rectTransform(), {600, 20});
  bar->rectTransform()->SetAnchoredPosition({0, -170});
  // The bar only shows progress; the player cannot drag it.
  bar->SetInteractable(false);
  // The hint takes nearly the same place as the loading label and bar, which works because
  // GameOpening shows it only once those are hidden.
  engine::Label* hint = ScreenTemplates::ScreenLabel("Hint", area->rectTransform(), "", {600, 50}, {0, -140}, 34);
  UI::LocalizedLabel::Attach(hint, Framework::LocalizableString("TITLE_TAP_TO_START"));

  auto* view = root->AddComponent<GameOpening>();
  view->graphic = area;
  view->loading = loading->gameObject();
  view->loadingBar = bar;
  view->hint = hint->gameObject();
  tap->onClick().AddPersistentListener(view, "OnPlayButtonClicked", &GameOpening::OnPlayButtonClicked);
  root->SetActive(true);
  return view;
}

}  // namespace Lanternfall
