#pragma once
#include <cstdint>

namespace Vantorel::Kelt::ResourceManagement {

// How a stored content file is protected; its number is stored in the manifests.
enum class EncryptType : int32_t { None = 0, XXTEA = 1, XOR = 2, OFFSET = 3 };

}  // namespace Vantorel::Kelt::ResourceManagement
