#pragma once
#include <vector>

#include "foundation/util/device/NotificationData.h"

namespace Framework::Utils {

class RandomMessageNotificationData : public NotificationData {
 public:
  // One entry chosen uniformly at random; none for an empty list.
  std::optional<std::string> GetMessage() const override;

  std::vector<std::string> randomList;
};

}  // namespace Framework::Utils
