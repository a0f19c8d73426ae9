#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Stream.h"
#include "engine/routine/Routine.h"
#include "foundation/records/SerializableDataBase.h"

namespace Vantorel::Kelt::ResourceManagement {

// Zip helpers. The game uses only the shared copy buffer of worker extractions.
class ZipManager {
 public:
  static constexpr int BUFFER_SIZE = 4096;
  // Every worker extraction copies through this one buffer; BufferLock keeps
  // two from ever sharing it.
  static std::array<uint8_t, BUFFER_SIZE> ZIP_TEMP_BUFFER;
  static std::mutex& BufferLock();

  // Writes a zip (deflate level 6) with one entry per name, in order, each
  // holding basePath/name under the name as given. Throws ResourceException.
  static void Create(const std::string& zipPath, const std::string& basePath, const std::vector<std::string>& fileNames);

  // Extract every entry like a worker extraction, on the calling thread: one
  // entry per step, waiting 0.1 s after each written file.
  static engine::Routine Extract(std::string zipFilePath, std::string destFolder);
  static engine::Routine Extract(std::vector<uint8_t> zipBytes, std::string destFolder);
  static engine::Routine Extract(std::shared_ptr<engine::Stream> zipStream, std::string destFolder);

  // The whole data of the first entry named exactly entryName; none when absent.
  static Kestrix::BaseGame::Nullable<std::string> ExtractEntry(const std::vector<uint8_t>& zipBytes,
                                                               std::string_view entryName);
  static Kestrix::BaseGame::Nullable<std::string> ExtractEntry(engine::Stream& zipStream, std::string_view entryName);

  static std::string ReadAll(engine::Stream& stream);
};

}  // namespace Vantorel::Kelt::ResourceManagement
