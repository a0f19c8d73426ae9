// The record text reader over the action batch, as the server reads it.
#include "RecordTextFuzz.h"
#include "foundation/actions/RunActionParamDTO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return lnf_fuzz::FuzzRecordText<Kestrix::BaseGame::RunActionParamDTO>(data, size);
}
