// libFuzzer entry point of the story document reader: any input must either
// parse or be refused with a StoryDocumentException; anything else escaping
// (or a crash) is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "story/loader/StoryDocumentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Framework::StoryDocumentLoader::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Framework::StoryDocumentException&) {
  }
  return 0;
}
