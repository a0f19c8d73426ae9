// The record text reader over the batch and login replies, as the client
// reads them: a login reply is a batch reply whose answer is the login's.
#include "RecordTextFuzz.h"
#include "foundation/actions/RunActionResponseDTO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return lnf_fuzz::FuzzRecordText<Kestrix::BaseGame::RunActionResponseDTO>(data, size);
}
