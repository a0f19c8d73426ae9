#include "platform/analytics/StringProfile.h"

#include "engine/device/Log.h"
#include "engine/io/File.h"

namespace Lanternfall::Platform {

std::any StringProfile::ReadProfile(const std::string& filename) {
  std::string text;
  if (!engine::File::ReadAll(filename, text)) {
    engine::Log::Error("ReadProfile error, filename:" + filename);
    return {};
  }
  return text;
}

void StringProfile::WriteProfile(const std::string& filename, const std::any& obj) {
  const std::string* text = std::any_cast<std::string>(&obj);
  const char* const* chars = std::any_cast<const char*>(&obj);
  // Written beside the file and renamed over it: a crash mid-write leaves the old lines whole.
  const bool written = text ? engine::File::WriteAllAtomic(filename, *text)
                            : chars && *chars && engine::File::WriteAllAtomic(filename, *chars);
  if (!written) engine::Log::Error("WriteProfile error, filename:" + filename);
}

}  // namespace Lanternfall::Platform
