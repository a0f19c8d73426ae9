/*
 * Describes one session change as a bare type, which the listener creates and its caller compares.
 */
#pragma once

namespace VantServices {

// The values must match the library's numbers, because popNotification casts them directly.
enum class AuthenticationNotificationType {
  None = 0,
  Unknown = 1,
  SessionInfoChanged = 2,
  SessionExtensionFailed = 3,
  SessionConfigurationUpdateMismatchSpaceIDSessionTerminated = 4,
};

const char* ToString(AuthenticationNotificationType type);

class AuthenticationNotification {
 public:
  explicit AuthenticationNotification(AuthenticationNotificationType type) : m_type(type) {}
  AuthenticationNotificationType m_type;
};

}  // namespace VantServices
