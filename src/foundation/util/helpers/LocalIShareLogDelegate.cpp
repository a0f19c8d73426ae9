/*
 * Passes each message on unchanged, with one engine call per level and no state or filtering of
 * its own.
 */
#include "foundation/util/helpers/LocalIShareLogDelegate.h"

#include "engine/device/Log.h"

namespace Framework::Utils {

void LocalIShareLogDelegate::Debug(const std::string& content) { engine::Log::Info(content); }

void LocalIShareLogDelegate::Warn(const std::string& content) { engine::Log::Warning(content); }

void LocalIShareLogDelegate::Error(const std::string& content) { engine::Log::Error(content); }

}  // namespace Framework::Utils
