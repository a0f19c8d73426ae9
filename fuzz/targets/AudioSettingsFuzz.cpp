// libFuzzer entry point of the audio settings file reader: any input must be
// read or refused with a JSON reader or audio asset error; anything else (or
// a crash) is a fault. What it reads must write a form that reads back to the
// same form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "audio/banks/AudioAssetException.h"
#include "audio/settings/AudioSettings.h"
#include "engine/json/JsonTokenReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Vantorel::Audio::AudioSettings;
  try {
    auto settings = AudioSettings::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = settings->ToJson();
    if (AudioSettings::FromJson(written)->ToJson() != written) std::abort();
  } catch (const engine::json::JsonReaderException&) {
  } catch (const Vantorel::Audio::AudioAssetException&) {
  }
  return 0;
}
