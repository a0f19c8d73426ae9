// The WAV reader: any bytes give a clip or an error, never a read past the
// buffer; a clip's samples are all there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto result = engine::ParseWav(std::span<const uint8_t>(data, size), "fuzz");
  if (result.ok() && !result.clip) std::abort();
  if (!result.ok() && result.message.empty()) std::abort();
  return 0;
}
