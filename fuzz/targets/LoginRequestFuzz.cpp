// The record text reader over the login request, as the server reads it.
#include "RecordTextFuzz.h"
#include "foundation/login/LoginRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return lnf_fuzz::FuzzRecordText<Kestrix::BaseGame::LoginRequest>(data, size);
}
