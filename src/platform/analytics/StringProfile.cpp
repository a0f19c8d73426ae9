#include "platform/analytics/StringProfile.h"

#include "engine/device/Log.h"
#include "engine/io/File.h"
#include "engine/io/SaveWriter.h"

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
  if (!text && !(chars && *chars)) {
    engine::Log::Error("WriteProfile error, filename:" + filename);
    return;
  }
  // Written beside the file and renamed over it (on the writer's thread): a
  // crash mid-write leaves the old lines whole.
  engine::SaveWriter::Shared().Write(filename, text ? *text : std::string(*chars), [filename](const std::string&) {
    engine::Log::Error("WriteProfile error, filename:" + filename);
  });
}

}  // namespace Lanternfall::Platform
