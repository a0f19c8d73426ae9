/*
 * Builds the shop and its early-bird offer in code: canvases, panels, labels and buttons, with the
 * views' fields filled and their clicks wired. BuildIAPView is the entry; it makes the offer
 * first, because the shop's entry button needs that view as its click target. The small helpers
 * place one element each, and the row builders combine them into a purchasable line. Objects are
 * kept inactive while their fields are set and switched on afterwards, so components wake with
 * everything in place. The offer's canvas is not switched on here and waits for Open.
 */
#include "platform/shop/ShopTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "platform/shop/UIEarlyBirdButton.h"
#include "platform/shop/UIEarlyBirdView.h"
#include "platform/shop/UIFreeIAPItem.h"
#include "platform/shop/UIIAPItem.h"
#include "platform/shop/UIIAPView.h"
#include "ui/config/UIEnergyAlertConfig.h"
#include "ui/helpers/LocalizedLabel.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/templates/ScreenTemplates.h"

namespace Lanternfall::Platform {

namespace {

using engine::Button;
using engine::GameObject;
using engine::Label;
using engine::RectTransform;
using engine::Transform;
using engine::UIFactory;
using engine::Vector2;

// Over the story, the pause overlay (30) and the menu (40); the early-bird
// offer over the shop.
constexpr int kShopSortingOrder = 45;
constexpr int kEarlyBirdSortingOrder = 46;
// Slightly see-through, while the placeholder colour below is lighter and opaque so that it stands
// out on the panel.
const engine::Color kPanelColor{0.15f, 0.15f, 0.2f, 0.95f};
const engine::Color kPlaceholderColor{0.3f, 0.3f, 0.35f, 1.0f};

// Starts with empty text; the view or item that holds the label, or an attached LocalizedLabel,
// supplies it.
Label* PlacedLabel(const std::string& name, Transform* parent, Vector2 size, Vector2 at) {
  return UI::ScreenTemplates::ScreenLabel(name, parent, "", size, at);
}

// A plain block shown where a text is still loading. It is no raycast target, so it does not catch
// taps meant for something else. The object is returned, not the image, because the views' loading
// fields hold objects.
GameObject* Placeholder(const std::string& name, Transform* parent, Vector2 size, Vector2 at) {
  engine::Image* image = UIFactory::CreateImage(name, parent, size, kPlaceholderColor);
  image->rectTransform()->SetAnchoredPosition(at);
  image->SetRaycastTarget(false);
  return image->gameObject();
}

// The button is created with an empty caption, and the text id is attached to the label inside it,
// so the caption comes from localization.
Button* PlacedButton(const std::string& name, Transform* parent, const char* textId, Vector2 size, Vector2 at) {
  Button* button = UIFactory::CreateButton(name, parent, "", size);
  button->rectTransform()->SetAnchoredPosition(at);
  UI::LocalizedLabel::Attach(button->gameObject()->GetComponentInChildren<Label>(true), Framework::LocalizableString(textId));
  return button;
}

// The energy alert a bought offer shows.
UI::UIEnergyAlertConfig* SuccessAlert(GameObject* object) {
  auto* alert = object->AddComponent<UI::UIEnergyAlertConfig>();
  alert->titleString = Framework::LocalizableString("SHOP_SUCCESS_TITLE");
  alert->contentString = Framework::LocalizableString("SHOP_SUCCESS_CONTENT");
  alert->buttonString = Framework::LocalizableString("SYSTEM_OK");
  return alert;
}

// A button stretched over the whole canvas, whose click the callers wire to Close. Both call this
// before creating the panel, so the blocker comes before it among the root's children.
Button* BlockerOf(GameObject* root) {
  auto* blocker = UIFactory::CreateStretched("Blocker", root->transform())->gameObject()->AddComponent<Button>();
  blocker->gameObject()->AddComponent<engine::EmptyGraphic>();
  return blocker;
}

// One energy offer for the given slot. The index only makes the object's name, such as "Item0";
// the slot id is what tells the item which offer it stands for.
void BuildItem(Transform* panel, int index, const char* slot, Vector2 at) {
  RectTransform* row = UIFactory::CreateRect("Item" + std::to_string(index), panel, {560, 70});
  row->SetAnchoredPosition(at);
  // Fields first, as the scene sets them before the item wakes.
  row->gameObject()->SetActive(false);
  auto* item = row->gameObject()->AddComponent<UIIAPItem>();
  item->shopCategory = ShopTemplates::kEnergyCategory;
  item->shopSlotId = slot;
  // Each label shares its position with its placeholder, title at -140 and price at 70, so the
  // text appears where the block was. Move the two together.
  item->titleLabel = PlacedLabel("Title", row, {260, 50}, {-140, 0});
  item->titleLoading = Placeholder("TitleLoading", row, {200, 30}, {-140, 0});
  item->priceLabel = PlacedLabel("Price", row, {120, 50}, {70, 0});
  item->priceLoading = Placeholder("PriceLoading", row, {90, 30}, {70, 0});
  Button* buy = PlacedButton("Button", row, "SHOP_BUY", {130, 56}, {210, 0});
  item->btn = buy;
  // Sits on the row itself, so every item has its own alert settings.
  item->successAlert = SuccessAlert(row->gameObject());
  buy->onClick().AddPersistentListener(item, "Buy", &UIIAPItem::Buy);
  row->gameObject()->SetActive(true);
}

// Same steps as BuildItem, but with a fixed title and no category, slot, price or placeholders.
// The title can therefore be 380 wide instead of 260, while the button keeps the place it has in
// the other rows.
void BuildFreeItem(Transform* panel, Vector2 at) {
  RectTransform* row = UIFactory::CreateRect("FreeEnergy", panel, {560, 70});
  row->SetAnchoredPosition(at);
  row->gameObject()->SetActive(false);
  auto* item = row->gameObject()->AddComponent<UIFreeIAPItem>();
  item->titleName = Framework::LocalizableString("SHOP_FREE_ENERGY");
  item->titleLabel = PlacedLabel("Title", row, {380, 50}, {-80, 0});
  item->successAlert = SuccessAlert(row->gameObject());
  Button* take = PlacedButton("Button", row, "SHOP_FREE_TAKE", {130, 56}, {210, 0});
  take->onClick().AddPersistentListener(item, "Buy", &UIFreeIAPItem::Buy);
  row->gameObject()->SetActive(true);
}

// Returns the view with its canvas still inactive. The fields are filled after AddComponent, which
// relies on the canvas being inactive until then.
UIEarlyBirdView* BuildEarlyBirdView() {
  GameObject* root = UI::ScreenTemplates::InactiveCanvas("EarlyBirdCanvas", kEarlyBirdSortingOrder);
  Button* blocker = BlockerOf(root);
  RectTransform* panel = UIFactory::CreateImage("Panel", root->transform(), {600, 460}, kPanelColor)->rectTransform();
  auto* view = root->AddComponent<UIEarlyBirdView>();
  view->trigger = UI::DialogTemplates::ShowHideTrigger(root);
  view->earlyBirdLabel = PlacedLabel("Label", panel, {560, 50}, {0, 170});
  view->energyLabel = PlacedLabel("Energy", panel, {400, 50}, {0, 100});
  view->energyStr = Framework::LocalizableString("EARLYBIRD_ENERGY");
  // Same position as the energy label it covers for; the price placeholder below pairs with the
  // current price in the same way. The previous price has no placeholder.
  view->titleLoading = Placeholder("EnergyLoading", panel, {300, 30}, {0, 100});
  view->curPriceLabel = PlacedLabel("Price", panel, {200, 50}, {-80, 30});
  view->priceLoading = Placeholder("PriceLoading", panel, {150, 30}, {-80, 30});
  view->prevPriceLabel = PlacedLabel("PrevPrice", panel, {200, 50}, {120, 30});
  view->leftTimeLabel = PlacedLabel("LeftTime", panel, {500, 50}, {0, -40});
  view->leftDaysStr = Framework::LocalizableString("EARLYBIRD_LEFT_DAYS");
  view->leftHoursStr = Framework::LocalizableString("EARLYBIRD_LEFT_HOURS");
  Button* buy = PlacedButton("Button", panel, "SHOP_BUY", {240, 60}, {0, -120});
  view->btn = buy;
  view->successAlert = SuccessAlert(root);
  Button* close = PlacedButton("CloseButton", panel, "SHOP_CLOSE", {240, 60}, {0, -195});
  buy->onClick().AddPersistentListener(view, "Buy", &UIEarlyBirdView::Buy);
  // Close belongs to the base class, so the target is passed as a base pointer to match the member
  // pointer's type.
  UI::UIView* shown = view;
  close->onClick().AddPersistentListener(shown, "Close", &UI::UIView::Close);
  blocker->onClick().AddPersistentListener(shown, "Close", &UI::UIView::Close);
  return view;
}

}  // namespace

// Returns the shop view after its canvas has been switched on, so its components have woken by the
// time the caller gets it.
UIIAPView* ShopTemplates::BuildIAPView() {
  UIEarlyBirdView* earlyBird = BuildEarlyBirdView();

  GameObject* root = UI::ScreenTemplates::InactiveCanvas("IAPCanvas", kShopSortingOrder);
  Button* blocker = BlockerOf(root);
  RectTransform* panel = UIFactory::CreateImage("Panel", root->transform(), {640, 620}, kPanelColor)->rectTransform();
  auto* view = root->AddComponent<UIIAPView>();
  view->trigger = UI::DialogTemplates::ShowHideTrigger(root);
  UI::LocalizedLabel::Attach(PlacedLabel("Title", panel, {560, 50}, {0, 270}), Framework::LocalizableString("SHOP_TITLE"));
  BuildFreeItem(panel, {0, 190});
  // The rows are 70 high and 80 apart, continuing from the free row at 190: 110, 30, -50. A fourth
  // slot would land at -130 and overlap the early-bird button at -160, so more slots need a new
  // layout.
  float y = 110;
  int index = 0;
  for (const char* slot : kEnergySlots) {
    BuildItem(panel, index++, slot, {0, y});
    y -= 80;
  }
  Button* entry = PlacedButton("EarlyBirdButton", panel, "EARLYBIRD_ENTRY", {300, 60}, {0, -160});
  entry->gameObject()->AddComponent<UIEarlyBirdButton>();
  // Opens the offer without closing the shop; the offer's higher sorting order, 46 against 45,
  // puts it on top.
  entry->onClick().AddPersistentListener(static_cast<UI::UIView*>(earlyBird), "Open", &UI::UIView::Open);
  Button* close = PlacedButton("CloseButton", panel, "SHOP_CLOSE", {300, 60}, {0, -240});
  // Uses the shop view's own Close, unlike the offer, so no base pointer is needed here.
  close->onClick().AddPersistentListener(view, "Close", &UIIAPView::Close);
  blocker->onClick().AddPersistentListener(view, "Close", &UIIAPView::Close);
  // The view wakes with its items and hides itself.
  root->SetActive(true);
  return view;
}

}  // namespace Lanternfall::Platform
