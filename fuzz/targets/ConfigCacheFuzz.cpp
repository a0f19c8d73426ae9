// The configuration cache over a small shipped document of version "1", so
// a cache of a larger version is applied.
#include "ConfigFuzz.h"

namespace {

const char kShipped[] =
    R"({"version":1,"game":{"version":"1","conf":[{"tag":"default","json_outputs":[)"
    R"({"config_key":"Bonus","json_output":{},"ref_key":"Bonus"}]}]}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string cache(lnf_fuzz::Text(data, size));
  lnf_fuzz::LoadConfigs(kShipped, &cache);
  return 0;
}
