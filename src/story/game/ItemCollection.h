#pragma once
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"

// Gives the player an item of a collection: shows the item's hint popup and
// claims the collection unless it is claimed already. The values come from
// the command's detail record when it runs.
class ItemCollection : public Framework::Command {
 public:
  static constexpr const char* popUpName = "CollectionHint";
  static constexpr const char* kPopUpPrototype = "PopUp";

  int32_t itemCollectionId() const override { return m_itemCollectionId; }
  int32_t itemIdForCollection() const override { return m_itemIdForCollection; }
  int32_t itemAmount() const override { return m_itemAmount; }

  void OnEnter() override { StartRoutine(Collect()); }
  std::string GetSummary() const override;
  engine::Color GetButtonColor() const override { return engine::Color32(255, 135, 30, 255).ToColor(); }

  template <class T>
  static void DescribeCommand(Framework::CommandTypeBuilder<T>&) {}

 private:
  engine::Routine Collect();
  void ShowAndClaim();

  int32_t m_itemCollectionId = 0;
  int32_t m_itemIdForCollection = 0;
  int32_t m_itemAmount = 0;
};
