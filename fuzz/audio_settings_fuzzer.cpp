// libFuzzer entry point of the audio settings file reader: any input must either
// read or be refused with a JSON reader or audio asset error; anything else
// escaping (or a crash) is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "audio/banks/AudioAssetException.h"
#include "audio/settings/AudioSettings.h"
#include "engine/json/JsonTokenReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    Vantorel::Audio::AudioSettings::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const engine::json::JsonReaderException&) {
  } catch (const Vantorel::Audio::AudioAssetException&) {
  }
  return 0;
}
