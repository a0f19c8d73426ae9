#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK::Encryption {

// Salted file digests.
class MD5Encryption {
 public:
  // The MD5 of the file's bytes followed by the salt's, as 32 lower-case hex
  // characters; the file is read in 8192-byte blocks. False, with md5Value
  // none, when the file cannot be opened or read.
  static bool GenerateFileMD5(const std::string& filePath, const Kestrix::BaseGame::Nullable<std::vector<uint8_t>>& saltBuffer,
                              Kestrix::BaseGame::Nullable<std::string>& md5Value);
};

}  // namespace Kestrix::ClientSDK::Encryption
