#pragma once

namespace Lanternfall::UI {

// The offline-mode switch. The game is an online client: reading the switch
// always answers false, and what a setter stores is kept only for the record.
class ServerSettings {
 public:
  static constexpr const char* offlineModePrefName = "isOffline";
  // The editor's menu entry of the switch; nothing at run time uses it.
  static constexpr const char* offlineModeMenu = "Lanternfall/Offline Mode";

  static bool IsOffline() { return false; }
  // Stores the preference as 1 or 0 at once; IsOffline does not read it.
  static void SetIsOffline(bool value);
};

}  // namespace Lanternfall::UI
