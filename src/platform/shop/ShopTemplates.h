#pragma once

namespace Lanternfall::Platform {

class UIEarlyBirdView;
class UIIAPView;

// Builds the shop screens from code, with the names their content would carry.
class ShopTemplates {
 public:
  // The server shop's category and slots the energy items sell.
  static constexpr const char* kEnergyCategory = "energy";
  static constexpr const char* kEnergySlots[] = {"energy_small", "energy_medium", "energy_large"};

  // "IAPCanvas", which hides itself as it wakes: "Blocker", and "Panel" with
  // "Title", "FreeEnergy" ("Title", "Button"), one item per energy slot
  // ("Item0".. with "Title", "TitleLoading", "Price", "PriceLoading",
  // "Button"), "EarlyBirdButton" (opens the early-bird view) and "CloseButton".
  // The early-bird view is "EarlyBirdCanvas", inactive: "Panel" with "Label",
  // "Energy", "EnergyLoading", "Price", "PriceLoading", "PrevPrice",
  // "LeftTime", "Button" and "CloseButton".
  static UIIAPView* BuildIAPView();
};

}  // namespace Lanternfall::Platform
