#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/util/helpers/CalendarUnit.h"

namespace Framework::Utils {

// One local notification of the notification settings.
class NotificationData {
 public:
  virtual ~NotificationData() = default;
  // The text to show; none when the entry has none.
  virtual std::optional<std::string> GetMessage() const = 0;

  // Hours after 0:00 GMT of the day.
  uint32_t deltaHours = 0;
  bool isRepeatable = false;
  CalendarUnit repeatInterval = CalendarUnit::Day;
};

}  // namespace Framework::Utils
