/*
 * Picks a notification's text at random from its list.
 */
#include "foundation/util/device/RandomMessageNotificationData.h"

#include <random>

namespace Framework::Utils {

std::optional<std::string> RandomMessageNotificationData::GetMessage() const {
  if (randomList.empty()) return std::nullopt;
  // Seeded once, at the first pick, and shared by all instances.
  static std::mt19937 generator{std::random_device{}()};
  // Both bounds are inclusive, so an empty list must have returned already: 0 - 1 would wrap
  // around.
  std::uniform_int_distribution<size_t> pick(0, randomList.size() - 1);
  return randomList[pick(generator)];
}

}  // namespace Framework::Utils
