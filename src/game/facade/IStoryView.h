#pragma once
#include <cstdint>

namespace Lanternfall::Data {

// What the facades read of the story being played.
class IStoryView {
 public:
  virtual ~IStoryView() = default;
  virtual int32_t season() const = 0;
  virtual int32_t episode() const = 0;
};

// What the facades read of a story command. The story engine's commands
// answer the parts their kind has.
class IStoryCommandView {
 public:
  virtual ~IStoryCommandView() = default;
  // Ties the command to the episode configuration.
  virtual int32_t itemId() const = 0;

  // An affinity check answers true and its two continuation flags.
  virtual bool IsAffinityCheck() const { return false; }
  virtual bool continueMain() const { return false; }
  virtual bool continueAffinity() const { return false; }

  // An item-collection command's values, copied from its detail record.
  virtual int32_t itemCollectionId() const { return 0; }
  virtual int32_t itemIdForCollection() const { return 0; }
  virtual int32_t itemAmount() const { return 0; }
};

}  // namespace Lanternfall::Data
