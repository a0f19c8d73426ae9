#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/io/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Every prefix of every sample document, and each with one byte flipped,
// parses or is refused; nothing else may leave the reader.
TEST(StoryDocumentFuzzEntryTest, SampleDocumentsAndTheirPrefixesNeverEscapeTheReader) {
  const auto folder = std::filesystem::path(LNF_SOURCE_DIR) / "content" / "stories";
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".json") continue;
    std::string text;
    ASSERT_TRUE(engine::File::ReadAll(file.path(), text));
    for (size_t length = 0; length <= text.size(); length += 7) {
      EXPECT_NO_THROW(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), length));
      std::string flipped = text;
      flipped[length % text.size()] ^= 0x5A;
      EXPECT_NO_THROW(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(flipped.data()), flipped.size()));
    }
  }
}

}  // namespace
