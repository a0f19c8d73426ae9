/*
 * Writes one fixed info line to the log per call.
 */
#include "foundation/util/device/LoggedVibrator.h"

#include "engine/device/Log.h"

namespace Framework::Utils {

void LoggedVibrator::Vibrate() { engine::Log::Info(kLogLine); }

}  // namespace Framework::Utils
