#include "platform/analytics/PollexLocal.h"

namespace Lanternfall::Platform {

namespace {

constexpr size_t kKeptEvents = 256;

}  // namespace

PollexLocal& PollexLocal::Instance() {
  static PollexLocal local;
  return local;
}

void PollexLocal::SendEvent(const std::string& eventName, engine::json::JsonValue data) {
  if (events_.size() >= kKeptEvents) events_.erase(events_.begin());
  events_.push_back({eventName, std::move(data)});
}

}  // namespace Lanternfall::Platform
