#pragma once
#include "platform/services/vantservices/GameConfig.h"

namespace VantServices {

enum class ConfigureResult { Success = 0, InvalidConfig = 1, AlreadyConfigured = 2, NotInitialized = 3 };
enum class UninitializeResult { Success = 0, NotInitialized = 1 };

// The native library's module entries.
class vantservices {
 public:
  // Also hands the current activity to the library's Java bridge; its answer is only logged.
  static void initializeSdk();
  static ConfigureResult configureSdk(const GameConfig& gameConfig);
  static UninitializeResult uninitializeSdk();
};

}  // namespace VantServices
