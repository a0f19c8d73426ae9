#pragma once
#include "platform/services/vantservices/Guid.h"

namespace VantServices {

class SessionInfo {
 public:
  explicit SessionInfo(Guid profileId) : profileId_(std::move(profileId)) {}
  // Borrowed: it lives as long as this session info.
  const Guid& getProfileId() const { return profileId_; }

 private:
  Guid profileId_;
};

}  // namespace VantServices
