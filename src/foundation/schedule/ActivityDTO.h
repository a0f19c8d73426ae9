#pragma once
#include <cstdint>
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// One time window of a schedule. Times of day are "hh:mm" texts (seconds and
// days ignored); custom windows carry a date and time. Days are ISO week days
// (Monday 1 to Sunday 7) for weekly windows and days of the month for monthly ones.
class ActivityDTO : public SerializableDataBase {
 public:
  static constexpr int32_t Always = 0;
  static constexpr int32_t Daily = 1;
  static constexpr int32_t Weekly = 2;
  static constexpr int32_t Monthly = 3;
  static constexpr int32_t Custom = 4;

  // "Type:{0} W:{1} S:{2} E:{3} T:{4}-{5}"
  std::string ToString() const;

  uint8_t ActivityType = 0;
  // Carried and shown only.
  uint8_t WeekDay = 0;
  Nullable<std::string> StartTime;
  Nullable<std::string> EndTime;
  int32_t StartDay = 0;
  int32_t EndDay = 0;
};

}  // namespace Kestrix::BaseGame
