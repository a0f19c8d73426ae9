#pragma once
#include <string>
#include <string_view>

#include "foundation/records/SerializableDataBase.h"

namespace Vantorel::Kelt::ResourceManagement {

// The XXTEA block cipher (corrected Block TEA) over byte strings. The plain
// length is kept in one extra word, so enciphered data is 4 to 7 bytes longer.
// The key's bytes are little-endian words; only the first 16 bytes count, and a
// shorter key is padded with zeros.
class XXTEAUtils {
 public:
  // None for empty data.
  static Kestrix::BaseGame::Nullable<std::string> Encrypt(std::string_view data, std::string_view key);
  // None when the data is not whole words, or its length word does not fit (damage, a wrong key).
  static Kestrix::BaseGame::Nullable<std::string> Decrypt(std::string_view data, std::string_view key);
};

}  // namespace Vantorel::Kelt::ResourceManagement
