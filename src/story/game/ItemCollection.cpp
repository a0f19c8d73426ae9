/*
 * Runs an item gift in the story: read the detail record, copy its values into the command, wait a
 * frame, show the hint and claim. The fields must be filled before ShowAndClaim, which looks the
 * item up by them and passes the command itself to the claim.
 */
#include "story/game/ItemCollection.h"

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "game/facade/DataCenter.h"
#include "story/commands/DetailCommandReader.h"
#include "story/game/ItemData.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/services/StoryServices.h"

LNF_STORY_COMMAND(ItemCollection, Framework::Command);

// Until the record has been read, all three numbers show as 0.
std::string ItemCollection::GetSummary() const {
  return engine::text::Format("ItemCollection:{0} ItemId:{1} Amount:{2}", m_itemCollectionId, m_itemIdForCollection,
                              m_itemAmount);
}

engine::Routine ItemCollection::Collect() {
  // The reader fills this shared record while the routine waits; if it is still null afterwards,
  // there is nothing to give.
  auto read = std::make_shared<Framework::DetailCommandReader::Record>();
  co_await Framework::DetailCommandReader::Read(itemId(), read);
  // Without its record the story stays here, as on a line without its text.
  auto record = *read;
  if (!record) co_return;
  m_itemCollectionId = record->itemCollectionId;
  m_itemIdForCollection = record->itemId;
  m_itemAmount = record->itemAmount;
  co_await engine::NextFrame{};
  ShowAndClaim();
  Continue();
}

void ItemCollection::ShowAndClaim() {
  const auto& services = Framework::StoryServices::Current();
  auto table = services.assets ? services.assets->LoadItemTable() : nullptr;
  const Lanternfall::ItemData::Item* item = table ? table->Find(m_itemIdForCollection) : nullptr;
  // An unknown item gets neither popup nor claim, but Collect still continues the story after this
  // return.
  if (!item) {
    engine::Log::Error(engine::text::Format("itemid:{0} not found!", m_itemIdForCollection));
    return;
  }
  if (services.popUps) services.popUps->TryOpen(popUpName, kPopUpPrototype, item->itemDesUI.localized(), nullptr);
  auto& center = Lanternfall::Data::DataCenter::Instance();
  auto claimed = center.PlayerItem();
  // Checked after the popup, so a player who replays the scene sees the hint again without a
  // second claim.
  if (claimed && claimed->isClaimedItemCollection(m_itemCollectionId)) return;
  Framework::Story* story = GetStory();
  if (!story) return;
  // A refusal has shown its alert; the story goes on either way.
  center.GetDataPlayer().OnClaimCollectionItem(*story, *this, nullptr, nullptr);
}
