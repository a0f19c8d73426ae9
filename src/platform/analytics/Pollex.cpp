#include "platform/analytics/Pollex.h"

#include "engine/json/JsonValue.h"
#include "platform/services/VantServicesUtility.h"

namespace Lanternfall::Platform {

Pollex& Pollex::Instance() {
  static Pollex pollex;
  return pollex;
}

void Pollex::Initialize(const std::string& applicationId) {
  VantServicesUtility::Instance().Initialize(applicationId, VantServicesUtility::GameVersion::Full, 0);
  state_ = State::Initialized;
}

void Pollex::SendEventStartGame() {
  if (state_ == State::Invaild) return;
  if (state_ == State::Initialized) {
    state_ = State::GameStart;
    VantServicesUtility::Instance().SendEventCustom("mobile.start", engine::json::JsonValue::MakeObject());
  }
}

}  // namespace Lanternfall::Platform
