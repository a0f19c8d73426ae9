/*
 * Puts the class name in brackets before a text and logs it at the chosen level: "Shop" and
 * "ready" give "[Shop] ready".
 */
#include "clientsdk/startup/LogHelper.h"

#include "engine/device/Log.h"

namespace Kestrix::ClientSDK {

LogHelper::LogHelper(std::string logClassName) : logClassName(std::move(logClassName)) {}

void LogHelper::Log(const std::string& msg) const { engine::Log::Info("[" + logClassName + "] " + msg); }
void LogHelper::Warn(const std::string& msg) const { engine::Log::Warning("[" + logClassName + "] " + msg); }
void LogHelper::Error(const std::string& msg) const { engine::Log::Error("[" + logClassName + "] " + msg); }

}  // namespace Kestrix::ClientSDK
