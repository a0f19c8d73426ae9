// The shipped configuration index document, without a cache.
#include "ConfigFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lnf_fuzz::LoadConfigs(std::string(lnf_fuzz::Text(data, size)), nullptr);
  return 0;
}
