#include "platform/analytics/ClientTrackerExtensions.h"

namespace Lanternfall::Platform {

namespace {

constexpr size_t kKept = 256;

void Keep(std::vector<ClientTrackerExtensions::Sent>& sent, std::string tracker, engine::json::JsonValue fields) {
  if (sent.size() >= kKept) sent.erase(sent.begin());
  sent.push_back({std::move(tracker), std::move(fields)});
}

}  // namespace

std::vector<ClientTrackerExtensions::Sent>& ClientTrackerExtensions::list() {
  static std::vector<Sent> sent;
  return sent;
}

void ClientTrackerExtensions::SendGameStart(int step) {
  auto fields = engine::json::JsonValue::MakeObject();
  fields.Set("step", step);
  Keep(list(), "game_start", std::move(fields));
}

void ClientTrackerExtensions::SendFirstLogin(const std::string& acqMarketingId) {
  auto fields = engine::json::JsonValue::MakeObject();
  fields.Set("acq_marketing_id", acqMarketingId);
  Keep(list(), "marketing_id", std::move(fields));
}

}  // namespace Lanternfall::Platform
